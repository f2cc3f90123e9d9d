// The point-erasing window: how it shows and hides, and its markers over the layer.
#include "point_erasing_fixture.h"

#include <QPushButton>
#include <QWindow>

TEST_F(PointErasingTest, EffacagePointsShowsAndHidesTheWindow) {
  QTest::mouseClick(form1->erasing().comefface, Qt::LeftButton);
  EXPECT_TRUE(form1->erasing().comefface->down());
  EXPECT_TRUE(form2->isVisible());
  QTest::mouseClick(form1->erasing().comefface, Qt::LeftButton);
  EXPECT_FALSE(form1->erasing().comefface->down());
  EXPECT_FALSE(form2->isVisible());
}

TEST_F(PointErasingTest, TheTwoSpeedButtonsReleaseEachOtherWithoutItsHandler) {
  ASSERT_EQ(form1->erasing().comefface->groupIndex(), form1->marking().cometalon->groupIndex());
  // "Etalonnage" pressed while "Effaçage points" is down: the window stays shown.
  QTest::mouseClick(form1->erasing().comefface, Qt::LeftButton);
  QTest::mouseClick(form1->marking().cometalon, Qt::LeftButton);
  EXPECT_TRUE(form1->marking().cometalon->down());
  EXPECT_FALSE(form1->erasing().comefface->down());
  EXPECT_TRUE(form2->isVisible());
  click(10, 20);
  EXPECT_EQ(form1->st.netal, 1);

  // "Effaçage points" pressed while "Etalonnage" is down: the next click marks a point.
  QTest::mouseClick(form1->erasing().comefface, Qt::LeftButton);
  EXPECT_TRUE(form1->erasing().comefface->down());
  EXPECT_FALSE(form1->marking().cometalon->down());
  click(30, 40);
  EXPECT_EQ(list(), (std::vector<QPoint>{{30, 40}}));
  EXPECT_EQ(form1->st.netal, 1); // the series waits where it stopped
}

TEST_F(PointErasingTest, FermerCetteFenetreVersusTheCloseBox) {
  struct Case {
    const char *name;
    bool closeBox;
    bool effaceDown;
    bool markers;
  };
  const Case cases[] = {
      {"Fermer cette fenêtre", false, false, true},
      {"close box", true, true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    clickAll({{100, 50}});
    QTest::mouseClick(form1->erasing().comefface, Qt::LeftButton);
    ASSERT_TRUE(form2->isVisible());
    select(1);
    ASSERT_TRUE(markersShown());
    if (c.closeBox)
      form2->close();
    else
      QTest::mouseClick(form2->Button1, Qt::LeftButton);
    EXPECT_FALSE(form2->isVisible());
    EXPECT_EQ(form1->erasing().comefface->down(), c.effaceDown);
    EXPECT_EQ(markersShown(), c.markers);
    EXPECT_EQ(list(), (std::vector<QPoint>{{100, 50}}));

    // Two clicks after the close box, one after "Fermer cette fenêtre", show it again.
    QTest::mouseClick(form1->erasing().comefface, Qt::LeftButton);
    if (c.closeBox) {
      EXPECT_FALSE(form2->isVisible());
      QTest::mouseClick(form1->erasing().comefface, Qt::LeftButton);
    }
    EXPECT_TRUE(form2->isVisible());
  }
}

TEST_F(PointErasingTest, APressOnAVisibleMarkerGoesToTheMarker) {
  clickAll({{100, 50}});
  select(1);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form1.get()));
  QWindow *window = form1->windowHandle();
  ASSERT_NE(window, nullptr);
  auto atLayer = [this](int x, int y) {
    return form1->marking().pic->mapTo(form1.get(), QPoint(x, y));
  };

  QTest::mouseClick(window, Qt::LeftButton, {}, atLayer(100, 50)); // on the square
  QTest::mouseClick(window, Qt::LeftButton, {}, atLayer(96, 46));  // on the frame's corner
  EXPECT_EQ(form1->st.nbpt, 1);
  EXPECT_EQ(filledRows(), 1);

  QTest::mouseClick(window, Qt::LeftButton, {}, atLayer(300, 200)); // beside them
  EXPECT_EQ(list(), (std::vector<QPoint>{{100, 50}, {300, 200}}));
  form1->hideMarkers();
  QTest::mouseClick(window, Qt::LeftButton, {}, atLayer(100, 50));
  EXPECT_EQ(form1->st.nbpt, 3);
}
