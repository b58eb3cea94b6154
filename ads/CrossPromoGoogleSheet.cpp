#include "ads/CrossPromoGoogleSheet.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "ads/CrossPromoFeed.h"
#include "ads/PercentEncoding.h"
#include "ads/PictureCache.h"
#include "ads/StorePages.h"
#include "platform/engine/Assets.h"
#include "platform/engine/ClassBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Services.h"
#include "platform/engine/Widgets.h"
#include "platform/net/AddressCheck.h"
#include "platform/net/BackgroundJob.h"
#include "platform/net/PageStart.h"
#include "platform/net/WebClient.h"

namespace {

// The web layer reports a body over its cap with this text (platform/net/README.md).
bool overSizeCap(const fl::net::Download& d) { return d.error().starts_with("body over the "); }

// What the tile shows when a downloaded picture does not decode: 4 x 4 opaque black.
std::shared_ptr<fl::net::Picture> placeholderPicture() {
  auto p = std::make_shared<fl::net::Picture>();
  p->width = p->height = 4;
  p->rgba.assign(4 * 4 * 4, 0);
  for (std::size_t i = 3; i < p->rgba.size(); i += 4) p->rgba[i] = 255;
  return p;
}

}  // namespace

std::string CrossPromoGoogleSheet::sheetHost() const {
  std::string value = settings().get(kSheetHostSetting, kDefaultSheetHost);
  while (!value.empty() && value.back() == '/') value.pop_back();
  return value;
}

std::string CrossPromoGoogleSheet::GetHtmlFromUri(std::string resource) {
  return probeText(fl::net::readPageStart(resource, kProbeChars, engine().web().settings()));
}

std::string CrossPromoGoogleSheet::probeText(const fl::net::PageStart& page) {
  if (!page.error.empty() || page.status < 200 || page.status > 298) return {};
  // One read; positions it did not fill stay '\0' and belong to the result.
  std::string result = page.bytes;
  result.resize(kProbeChars, '\0');
  return result;
}

void CrossPromoGoogleSheet::OnClickButton() {
  // The id comes from a downloaded sheet: encoded, it can change nothing in
  // the address but the id itself.
  services().openUrl(storePages::appDetails(settings(), percentEncode(link)));
}

void CrossPromoGoogleSheet::start() {
  fl::GameObject& tile = Web_image->gameObject();
  tile.child(0).requireComponent<fl::Image>().sprite = Android;
  Web_image->setEnabled(false);

  // The sheet key is one path segment, whatever it holds.
  SheetUrl = sheetHost() + "/feeds/list/" + percentEncode(SheetID) + "/od6/public/values?alt=json";

  // The probe waits for the network, so it runs beside the frames, which go
  // on; the routine takes its answer as the start would.
  startRoutine("probe", probeThenLoad());
}

fl::Routine CrossPromoGoogleSheet::probeThenLoad() {
  const auto probing =
      fl::net::fetchPageStart(settings().get(kProbeUrlSetting, kDefaultProbeUrl), kProbeChars, engine().web().settings());
  co_await fl::waitFor(probing);
  const std::string probe = probeText(*probing->result());
  if (probe.empty()) {
    log().info("<color=red>Connection Not Found</color>");
    co_return;
  }
  if (probe.find(settings().get(kProbeMarkerSetting, kDefaultProbeMarker)) == std::string::npos) co_return;
  log().info("<color=green>Connection Found</color>");
  startRoutine("loadFeed", loadFeed());
}

void CrossPromoGoogleSheet::note(std::string why) {
  // The player-facing log keeps only the probe's two lines; a reader who
  // needs to know why the tile looks as it does reads this field.
  loadProblem = std::move(why);
}

namespace {

// The feed read off the main thread: a 28,000-row sheet takes a few hundred
// milliseconds to parse and walk.
struct ReadFeed {
  std::optional<fl::net::JsonDocument> document;
  std::string problem;  // why the load stops here; empty when rows were found
  bool haveEntries = false;
  crosspromo::SheetRows rows;
};

ReadFeed readFeed(const fl::net::Download& feed, int32_t noOfColumns) {
  ReadFeed out;
  std::string parseError;
  out.document = fl::net::JsonValue::parse(feed.text(), &parseError);
  if (!out.document) {
    out.problem = "the feed did not parse (" + (feed.ok() ? parseError : std::string(feed.error())) + ")";
    return out;
  }
  const fl::net::JsonValue entries = out.document->root()["feed"]["entry"];
  if (!entries.isArray() || entries.count() == 0) {
    out.problem = "the feed has no entries";
    return out;
  }
  out.haveEntries = true;
  out.rows = crosspromo::readEnabledRows(entries, noOfColumns);
  if (out.rows.rows == 0) out.problem = "no row of the sheet is enabled";
  return out;
}

struct DecodedPicture {
  std::optional<fl::net::Picture> picture;
  std::string error;
};

}  // namespace

fl::Routine CrossPromoGoogleSheet::loadFeed() {
  const std::shared_ptr<fl::net::Download> feed = engine().web().start(SheetUrl);
  co_await fl::waitFor(feed);

  temp = 0;
  const auto reading = fl::net::BackgroundJob<ReadFeed>::start(
      [feed, columns = noOfColumns] { return readFeed(*feed, columns); });
  co_await fl::waitFor(reading);
  ReadFeed& read = *reading->result();
  itemdata = std::move(read.document);
  if (!read.haveEntries) {
    note(read.problem);
    co_return;
  }
  crosspromo::SheetRows& rows = read.rows;
  temp = static_cast<int>(std::min<int64_t>(rows.cells, std::numeric_limits<int>::max()));
  data = std::move(rows.table);
  if (rows.rows == 0) {
    note(read.problem);
    co_return;
  }

  auto picture = placeholderPicture();
  tempPic = picture;
  const int64_t range = rows.pickRange(noOfColumns);
  const int row = random().range(0, static_cast<int>(std::min<int64_t>(range, std::numeric_limits<int>::max())));
  if (static_cast<std::size_t>(row) >= data.size() || data[static_cast<std::size_t>(row)].empty()) {
    note("the picked row has no picture address");
    co_return;
  }
  const std::vector<std::string>& picked = data[static_cast<std::size_t>(row)];
  // An address that must not be fetched, or a picture over the body cap, is
  // never decoded: the tile goes on as for a failed download.
  if (std::string refusal = fl::net::refusalOf(picked[0]); !refusal.empty()) {
    note("the picture address is refused: " + refusal);
  } else {
    const std::shared_ptr<fl::net::Download> download = engine().web().start(picked[0]);
    co_await fl::waitFor(download);
    if (overSizeCap(*download)) {
      note("the picture is too large (" + std::string(download->error()) + ")");
    } else {
      // Decoded off the main thread; its size was checked from its header.
      const auto decoding = fl::net::BackgroundJob<DecodedPicture>::start([download] {
        DecodedPicture out;
        out.picture = fl::net::decodePicture(download->bytes(), &out.error);
        return out;
      });
      co_await fl::waitFor(decoding);
      if (DecodedPicture& decoded = *decoding->result(); decoded.picture) {
        *picture = std::move(*decoded.picture);
      } else {
        note("the picture did not decode (" + decoded.error + ")");
      }
    }
  }

  pictureName_ = "crosspromo:" + self().path() + ":" + std::to_string(row);
  picture->name = pictureName_;
  PictureCache::put(pictureName_, tempPic);
  Web_image->sprite = fl::Sprite{pictureName_};
  Web_image->setEnabled(true);
  Web_image->gameObject().child(0).setActive(true);
  if (picked.size() > 1) link = picked[1];
}

void CrossPromoGoogleSheet::onDestroy() {
  if (!pictureName_.empty()) PictureCache::remove(pictureName_, tempPic.get());
}

FL_CLASS(CrossPromoGoogleSheet, "CrossPromoGoogleSheet") {
  c.field("SheetID", &CrossPromoGoogleSheet::SheetID)
      .field("noOfColumns", &CrossPromoGoogleSheet::noOfColumns)
      .field("Web_image", &CrossPromoGoogleSheet::Web_image)
      .field("Android", &CrossPromoGoogleSheet::Android)
      .field("IOS", &CrossPromoGoogleSheet::IOS)
      .field("SheetUrl", &CrossPromoGoogleSheet::SheetUrl)
      .field("data", &CrossPromoGoogleSheet::data)
      .field("temp", &CrossPromoGoogleSheet::temp)
      .field("link", &CrossPromoGoogleSheet::link)
      .field("loadProblem", &CrossPromoGoogleSheet::loadProblem)
      .op("GetHtmlFromUri", &CrossPromoGoogleSheet::GetHtmlFromUri)
      .op("OnClickButton", &CrossPromoGoogleSheet::OnClickButton)
      .resetStatics([] { PictureCache::clear(); });
}
