/*
 * Checks that the caller placed in a scene asks the mediator for exactly one video, and that it
 * raises no error when no mediator exists.
 */
#include "ads/CallingTestAds.h"

#include <gtest/gtest.h>

#include "tests/ads/MediatorFixture.h"

namespace fl::test {
namespace {

using Pine_Harbor::Show_Video;

class CallingTestAdsTest : public MediatorTest {};

TEST_F(CallingTestAdsTest, AsksForOneVideoWhenItsSceneStarts) {
  Pine_Harbor::Ads& ads = makeMediator();
  ads.show_Video = {Show_Video::Empty, Show_Video::Empty};
  start(ads);
  t.make<CallingTestAds>("Caller").gameObject().setActive(true);
  // Five frames pass, yet the count must be 1, so the request is not repeated per frame.
  t.step(5);
  EXPECT_EQ(ads.videoCount, 1);
  EXPECT_EQ(t.countLogged("empty video sequences"), 1u);
}

TEST_F(CallingTestAdsTest, WithoutAMediatorDoesNothing) {
  t.make<CallingTestAds>("Caller").gameObject().setActive(true);
  t.step(2);
  EXPECT_TRUE(t.errors().empty());
  EXPECT_FALSE(t->hasAds());
}

}  // namespace
}  // namespace fl::test
