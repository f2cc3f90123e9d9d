/*
 * Checks the path and name builders on plain strings: one slash between folder and name, white
 * space around the folder dropped, and a still's number shown when asked for.
 */
#include "acquisition/file_names.h"

#include <gtest/gtest.h>

using namespace acquisition;

TEST(FileNames, FilmPathHasOneSeparatorBetweenFolderAndName) {
  struct Case {
    const char *folder, *name, *path;
  };
  const Case cases[] = {
      {"/home/prof/", "video", "/home/prof/video.avi"},            // the program folder
      {"/home/prof/Films", "video", "/home/prof/Films/video.avi"}, // a folder from the list
      {"  /home/prof/Films\n", "chute", "/home/prof/Films/chute.avi"},
      {"/", "video", "/video.avi"},
      {"/films", "", "/films/.avi"}, // names are used as typed
      {"/films", "a b", "/films/a b.avi"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(filmPath(c.folder, c.name), c.path) << c.folder << "|" << c.name;
}

TEST(FileNames, StillsAreNumberedOnlyWhenAsked) {
  // The number 7 is passed but must not show, because numbering is off.
  EXPECT_EQ(stillName("image", false, 7), "image.bmp");
  EXPECT_EQ(stillName("image", true, 1), "image1.bmp");
  EXPECT_EQ(stillName("image", true, 12), "image12.bmp");
  EXPECT_EQ(stillName("", true, 2), "2.bmp");
  // The second folder already ends in its slash, so none is added there.
  EXPECT_EQ(inFolder("/tmp/x", "image.bmp"), "/tmp/x/image.bmp");
  EXPECT_EQ(inFolder("/", "image.bmp"), "/image.bmp");
}
