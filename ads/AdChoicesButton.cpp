/*
 * Hides the button's object at awake unless the consent setting is on, and passes a press to the
 * live mediator, doing nothing when there is none.
 */
#include "ads/AdChoicesButton.h"

#include "ads/AdSettings.h"
#include "ads/Ads.h"
#include "platform/engine/ClassBuilder.h"

void AdChoicesButton::awake() {
  if (!adSettings::consentRequired(engine().settings())) self().setActive(false);
}

void AdChoicesButton::btn_AdChoices() {
  if (Pine_Harbor::Ads* ads = Pine_Harbor::Ads::Instance.get()) ads->AskConsent();
}

FL_CLASS(AdChoicesButton, "AdChoicesButton") { c.op("btn_AdChoices", &AdChoicesButton::btn_AdChoices); }
