#include "engine/window/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace engine;

TEST(WindowTest, WithoutADisplayOpeningFailsWithALineNamingIt) {
  const char* display = std::getenv("DISPLAY");
  const std::string kept = display ? display : "";
  setenv("DISPLAY", ":31999", 1);  // no server answers there
  std::string error;
  auto w = Window::open(WindowOptions{}, &error);
  if (display) setenv("DISPLAY", kept.c_str(), 1);
  EXPECT_EQ(w, nullptr);
  EXPECT_NE(error.find("no display"), std::string::npos) << error;
}

TEST(WindowTest, TheWindowKeepsItsMinimumSizeAndGivesAnOpenGlContext) {
  WindowOptions o;
  o.width = 100;
  o.height = 100;
  o.hidden = true;
  std::string error;
  auto w = Window::open(o, &error);
  ASSERT_NE(w, nullptr) << error;
  EXPECT_EQ(w->drawableWidth(), WindowOptions::kMinWidth);
  EXPECT_EQ(w->drawableHeight(), WindowOptions::kMinHeight);
  EXPECT_EQ(w->readPixels().size(), static_cast<std::size_t>(WindowOptions::kMinWidth * WindowOptions::kMinHeight));
}
