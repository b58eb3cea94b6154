// The mediator's configuration words. Each is a 32-bit int with fixed
// values: scene files name them, and an integer outside the named values is
// kept as it is (the mediator then does nothing for it).
#pragma once

#include <cstdint>

#include "platform/engine/FieldTraits.h"

namespace Pine_Harbor {

enum class Show_Interstitial : int32_t { Empty = 0, Admob = 1, Facebook = 2 };
// FacbookRewarded is spelled so on purpose: scene files use that word.
enum class Show_Video : int32_t { Empty = 0, AdmobRewarded = 1, FacbookRewarded = 2, Varko = 3, Varko1 = 4, VarkoRewarded = 5 };
enum class Admob_Banner : int32_t { Banner = 0, MediumRectangle = 1, SmartBanner = 2 };
enum class FB_Banner : int32_t { BANNER_HEIGHT_50 = 0, BANNER_HEIGHT_90 = 1, RECTANGLE_HEIGHT_250 = 2 };
enum class GooglePlayAccount : int32_t { Vantor24Games = 0, PineHarborGames = 1 };
enum class AppStoreAccount : int32_t { PineHarborStudio = 0, OrrinVale = 1 };

}  // namespace Pine_Harbor

FL_ENUM_NAMES(Pine_Harbor::Show_Interstitial, "Empty", "Admob", "Facebook");
FL_ENUM_NAMES(Pine_Harbor::Show_Video, "Empty", "AdmobRewarded", "FacbookRewarded", "Varko", "Varko1", "VarkoRewarded");
FL_ENUM_NAMES(Pine_Harbor::Admob_Banner, "Banner", "MediumRectangle", "SmartBanner");
FL_ENUM_NAMES(Pine_Harbor::FB_Banner, "BANNER_HEIGHT_50", "BANNER_HEIGHT_90", "RECTANGLE_HEIGHT_250");
FL_ENUM_NAMES(Pine_Harbor::GooglePlayAccount, "Vantor24Games", "PineHarborGames");
FL_ENUM_NAMES(Pine_Harbor::AppStoreAccount, "PineHarborStudio", "OrrinVale");
