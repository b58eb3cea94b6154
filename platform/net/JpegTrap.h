#pragma once

// Internal to platform/net (the tests' JPEG writer uses it too): how a
// libjpeg call gives up. libjpeg reports a failure by calling error_exit,
// which must not return; the trap's leaves through longjmp to the caller's
// setjmp on `jump`. Between the two lie only libjpeg's C frames and the trap's
// functions, none holding an object with a destructor. A function that sets
// the jump must keep no C++ object with a destructor alive across its libjpeg
// calls, and after the jump read only memory that outlives it (members,
// not locals it changed), so that nothing needs to be volatile.

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first

#include <jpeglib.h>

namespace fl::net::detail {

struct JpegTrap {
  jpeg_error_mgr errors;  // first: libjpeg hands back a pointer to it
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];  // why, after a jump
};

// Sets the trap's handlers and gives the manager to put in info->err.
// Errors jump; so do warnings, which mean damaged data (a bad code, a cut-off
// file that libjpeg would fill with grey), except those about metadata that
// nothing here reads. Nothing is printed.
jpeg_error_mgr* armJpegTrap(JpegTrap& trap);

// Ends the running libjpeg call of `info`, whose errors go to a JpegTrap,
// with `why` as its message.
[[noreturn]] void springJpegTrap(j_common_ptr info, const char* why);

}  // namespace fl::net::detail
