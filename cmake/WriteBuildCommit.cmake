# Writes OUTPUT, the source of fl::app::buildCommit(), at every build: the
# commit the sources are at (with "-modified" when tracked files differ), or
# COMMIT when the packager gave one, or "unknown" outside a git checkout.
# The file is replaced only when its text changes, so an unchanged commit
# rebuilds nothing.
#   cmake -DSOURCE_DIR=... -DOUTPUT=... [-DCOMMIT=...] -P WriteBuildCommit.cmake
if(NOT COMMIT)
  set(COMMIT unknown)
  find_program(GIT git)
  if(GIT AND EXISTS "${SOURCE_DIR}/.git")
    execute_process(COMMAND ${GIT} -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
      OUTPUT_VARIABLE head RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(rc EQUAL 0 AND head)
      set(COMMIT ${head})
      execute_process(COMMAND ${GIT} -C "${SOURCE_DIR}" status --porcelain --untracked-files=no
        OUTPUT_VARIABLE changes RESULT_VARIABLE rc ERROR_QUIET)
      if(rc EQUAL 0 AND changes)
        string(APPEND COMMIT "-modified")
      endif()
    endif()
  endif()
endif()
file(WRITE "${OUTPUT}.new"
  "// Made by cmake/WriteBuildCommit.cmake at build time.\n"
  "#include \"app/cli/BuildCommit.h\"\n"
  "const char* fl::app::buildCommit() { return \"${COMMIT}\"; }\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
