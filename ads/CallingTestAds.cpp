/*
 * Asks for the video once, in start(); a mediator that appears later is not asked.
 */
#include "ads/CallingTestAds.h"

#include "ads/Ads.h"
#include "platform/engine/ClassBuilder.h"

void CallingTestAds::start() {
  if (Pine_Harbor::Ads* ads = Pine_Harbor::Ads::Instance.get()) ads->ShowVideo();
}

FL_CLASS(CallingTestAds, "CallingTestAds") {}
