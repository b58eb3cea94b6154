/*
 * Registers one applier class per entry of the controls table during static initialisation.
 */
#include "controls/LayoutApplier.h"

#include "controls/LayoutFamily.h"

namespace {
[[maybe_unused]] const bool applierRegistered =
    (registerLayoutFamily<LayoutApplier>("_Drop", std::make_index_sequence<kLayoutControlCount>{}), true);
}  // namespace
