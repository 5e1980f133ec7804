// Writes the main window's places as shell assignments, for the scripts that drive the program
// on an X display (tools/window_steps.sh): the content's size, then place_<name>="x y w h" for
// each gadget of the table. Usage: main_window_places OUTPUT
#include <cstdio>

#include "app/main_window.h"
#include "app/main_window_layout.h"

int main(int argc, char** argv) {
  using namespace cadencor;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out, "# From app/main_window_layout.h: points from the content's top left.\n");
  std::fprintf(out, "content_width=%d\ncontent_height=%d\n", MainContentWidth, MainContentHeight);
  for (const GadgetPlace& place : MainWindowPlaces) {
    std::fprintf(out, "place_%.*s=\"%d %d %d %d\"\n", static_cast<int>(place.name.size()), place.name.data(),
                 place.rect.x, place.rect.y, place.rect.w, place.rect.h);
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
