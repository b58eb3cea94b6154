// The cross-promotion tile: at scene start it probes the connection, reads
// the publisher's sheet of promoted games, picks one enabled row at random,
// shows its picture in the tile, and a tap opens that game's store page.
// One promoted game per visit of the scene; no retry.
//
// Run settings (`--setting KEY=VALUE`); the defaults are reserved names that
// never resolve, so a build that has not set the studio's own hosts shows
// "Connection Not Found" and opens no real page:
//   crosspromo.sheetHost    https://sheets.example  sheet service (scene start)
//   crosspromo.probeUrl     https://probe.example   connectivity probe (scene start)
//   crosspromo.probeMarker  schema.org/WebPage      text its first 80 chars hold
//   store.host              https://store.example   store of OnClickButton (StorePages.h)
// The probe at scene start never holds up a frame (a thread of its own, or
// the browser's fetch), bounded by the web time-outs (web.connectTimeout,
// web.totalTimeout); the scene's frames go on while it waits, and the rest
// of the load follows its answer. Pictures and the feed are decoded off the
// main thread too.
//
// The sheet is outside input: its key and the promoted id are percent-encoded
// into their addresses, a picture is fetched only from an http(s) address, a
// feed over the web body cap ends the load, and a picture that is refused, over
// the cap or does not decode shows as a blank 4 x 4 picture (the link is set). The downloaded picture is shown
// under the sprite name "crosspromo:<object path>:<row>" and held in
// PictureCache for the front end.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Behaviour.h"
#include "platform/net/JsonValue.h"
#include "platform/net/Picture.h"
#include "platform/net/PageStart.h"

class CrossPromoGoogleSheet : public fl::Behaviour {
 public:
  static constexpr std::string_view kSheetHostSetting = "crosspromo.sheetHost";
  static constexpr std::string_view kDefaultSheetHost = "https://sheets.example";
  static constexpr std::string_view kProbeUrlSetting = "crosspromo.probeUrl";
  static constexpr std::string_view kDefaultProbeUrl = "https://probe.example";
  static constexpr std::string_view kProbeMarkerSetting = "crosspromo.probeMarker";
  static constexpr std::string_view kDefaultProbeMarker = "schema.org/WebPage";
  // The probe reads this many characters and no more, whatever the page's size.
  static constexpr std::size_t kProbeChars = 80;

  // Scene.
  std::string SheetID;
  int noOfColumns = 0;
  fl::Ref<fl::Image> Web_image;  // the tile; its first child holds the badge Image
  fl::Sprite Android;
  fl::Sprite IOS;  // badge of the other store; not shown by this build

  // Made by the code.
  std::string SheetUrl;
  std::optional<fl::net::JsonDocument> itemdata;
  std::vector<std::vector<std::string>> data;  // enabled rows, feed order
  int temp = 0;                                 // cells of the enabled rows
  std::shared_ptr<const fl::net::Picture> tempPic;
  std::string link;  // store id of the promoted game
  // Why the load ended early or the tile shows the blank picture; empty when
  // nothing went wrong. Kept out of the log, which holds only the probe's lines.
  std::string loadProblem;

  // Blocking: the first 80 characters of the page, padded with '\0', when it
  // answers 200..298; empty for any other status or any failure. Bounded by
  // the web time-outs.
  std::string GetHtmlFromUri(std::string resource);
  void OnClickButton();

  void start() override;
  void onDestroy() override;

 private:
  fl::Routine probeThenLoad();
  fl::Routine loadFeed();
  // The probe's result from the page's start: empty unless it answered 200 to 298.
  static std::string probeText(const fl::net::PageStart& page);
  void note(std::string why);
  // The sheet host without trailing '/', so the path can be appended.
  std::string sheetHost() const;

  std::string pictureName_;
};
