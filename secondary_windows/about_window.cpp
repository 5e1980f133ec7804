#include "secondary_windows/about_window.h"

#include "secondary_windows/about_texts.h"
#include "secondary_windows/author.h"

namespace cadencor {

AboutHandles OpenAboutWindow(Toolkit& toolkit, Dates& dates) {
  AboutHandles about;

  about.window = toolkit.OpenWindow(AutoId, {20, 50, 440, 270}, false, u"");
  toolkit.SetWindowBackground(about.window, {255, 255, 255});

  toolkit.CreateText(about.window, AutoId, {30, 120, 410, 20}, about_texts::DescriptionFirst);
  toolkit.CreateText(about.window, AutoId, {120, 180, 180, 20}, about_texts::AuthorLine());
  about.title = toolkit.CreateText(about.window, AutoId, {30, 40, 400, 80}, about_texts::Title);
  toolkit.SetTextColour(about.title, {0, 135, 255});

  about.version = toolkit.CreateText(about.window, AutoId, {120, 200, 190, 25}, about_texts::VersionPlaceholder);
  about.link = toolkit.CreateLinkText(about.window, AutoId, {110, 230, 190, 25}, author::WebAddress);
  toolkit.CreateText(about.window, AutoId, {30, 150, 410, 20}, about_texts::DescriptionSecond);

  toolkit.SetText(about.version, about_texts::VersionPrefix() + dates.Format(about_texts::DateMask, ReleaseDate));
  // The toolkit falls back to the system font at the same size where Arial is not installed.
  toolkit.SetFont(about.title, about_texts::TitleFamily, 48);
  // Created as they are, read as they are shown: the sentence's two lines one after the other.
  toolkit.SetReadingOrder(about.window);
  toolkit.SetWindowAccessibleName(about.window, about_texts::WindowName);
  toolkit.SetPanel(about.window);
  return about;
}

}  // namespace cadencor
