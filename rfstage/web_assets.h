// The files of the web page (rfstage/web/), built into the program.
#ifndef RFSTAGE_WEB_ASSETS_H_
#define RFSTAGE_WEB_ASSETS_H_

#include <span>
#include <string_view>

namespace rfstage {

/// One file of the page.
struct WebAsset {
  std::string_view path;     ///< its address on the server: "/app.js"
  std::string_view type;     ///< its media type
  std::string_view content;  ///< its bytes
};

/// Every file of the page (generated at build time).
std::span<const WebAsset> WebAssets();

}  // namespace rfstage

#endif  // RFSTAGE_WEB_ASSETS_H_
