/*
 * Routes libjpeg's errors and damage warnings into a longjmp, leaving the reason in the trap's
 * message; the caller arms the trap and sets its jump before any libjpeg call that may fail.
 */
#include "platform/net/JpegTrap.h"

#include <jerror.h>

namespace fl::net::detail {
namespace {

// Works because errors is the first member, so info->err must come from armJpegTrap.
JpegTrap& trapOf(j_common_ptr info) { return *reinterpret_cast<JpegTrap*>(info->err); }

[[noreturn]] void stopOnError(j_common_ptr info) {
  (*info->err->format_message)(info, trapOf(info).message);
  std::longjmp(trapOf(info).jump, 1);
}

bool isHarmless(int code) { return code == JWRN_ADOBE_XFORM || code == JWRN_JFIF_MAJOR || code == JWRN_BOGUS_ICC; }

// Levels 0 and up are trace messages; -1 is a warning.
void stopOnWarning(j_common_ptr info, int level) {
  if (level < 0 && !isHarmless(info->err->msg_code)) stopOnError(info);
}

void printNothing(j_common_ptr) {}

}  // namespace

jpeg_error_mgr* armJpegTrap(JpegTrap& trap) {
  jpeg_error_mgr* errors = jpeg_std_error(&trap.errors);
  errors->error_exit = stopOnError;
  errors->emit_message = stopOnWarning;
  errors->output_message = printNothing;
  trap.message[0] = '\0';
  return errors;
}

void springJpegTrap(j_common_ptr info, const char* why) {
  // A longer reason is cut to fit, terminator included.
  std::snprintf(trapOf(info).message, JMSG_LENGTH_MAX, "%s", why);
  std::longjmp(trapOf(info).jump, 1);
}

}  // namespace fl::net::detail
