// The root's fonts archive (FileFonts): its bitmap fonts fill the device's
// font list, each under its record name.
#include "media/fonts_archive.h"
#include "platform/canvas/render_device.h"
#include "platform/base/log.h"
#include "scene/game_root.h"

namespace kw {

void TKwDB::SetFileFonts(std::string value) {
  if (value == FileFonts) return;
  FileFonts = std::move(value);
  if (!Device) return;
  ReloadFonts();
  // Elements that hold a font of the old list acquire theirs anew.
  if (!loadingFile_) ClearLoaded();
}

void TKwDB::ReloadFonts() {
  if (!Device) return;
  TFontList& fonts = Device->Fonts();
  fonts.Clear();
  for (TBitmapFont& font : ReadFontsArchive(FileFonts)) fonts.Add(std::move(font));
  KwLog("fonts archive \"%s\": %d fonts", FileFonts.c_str(), fonts.Count());
}

}  // namespace kw
