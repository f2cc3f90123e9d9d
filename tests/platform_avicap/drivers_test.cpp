// Capture drivers by index: cameras, then the inputs of TV_CAPTURE_DRIVERS; connecting.
#include "capture_support.h"

#include "platform/avicap/drivers.h"

#include <cstring>

using namespace captest;

namespace {

// Checks how capture drivers are numbered, described, parsed from the setting and connected. A
// DriversSetting supplies the list of inputs, and the cameras of the machine come before them, so
// tests first count the cameras and use that count as the index of their own first input. The
// description call and the connect message share this numbering.
class CaptureDrivers : public CaptureTest {
protected:
  // Counts what is listed while the setting is empty. Call it before making the test's own
  // DriversSetting, as the result is the offset of that setting's inputs.
  size_t cameras() {
    DriversSetting none({});
    return listDrivers().size();
  }
};

TEST_F(CaptureDrivers, InputsOfTheSettingComeAfterTheCameras) {
  const size_t first = cameras();
  DriversSetting setting({patternDriver(), numberedDriver()});
  char name[300], version[100];
  ASSERT_EQ(capGetDriverDescriptionA(UINT(first), name, sizeof name, version, sizeof version),
            TRUE);
  EXPECT_STREQ(name, patternDriver().c_str());
  // rfind with position 0 can match only at the start, which makes this a prefix test; the version
  // after it may vary.
  EXPECT_EQ(std::string(version).rfind("libavdevice ", 0), 0u) << version;
  ASSERT_EQ(capGetDriverDescriptionA(UINT(first + 1), name, sizeof name, version, sizeof version),
            TRUE);
  EXPECT_STREQ(name, numberedDriver().c_str());
  EXPECT_EQ(capGetDriverDescriptionA(UINT(first + 2), name, sizeof name, version, sizeof version),
            FALSE);
}

TEST_F(CaptureDrivers, DescriptionsAreCutToTheBuffers) {
  const UINT first = UINT(cameras());
  DriversSetting setting({patternDriver()});
  // Room for five characters and the terminator, and for one and the terminator: "lavfi:..." is
  // cut to "lavfi" and "libavdevice ..." to "l".
  char name[6], version[2];
  std::memset(name, 'x', sizeof name);
  ASSERT_EQ(capGetDriverDescriptionA(first, name, sizeof name, version, sizeof version), TRUE);
  EXPECT_STREQ(name, "lavfi");
  EXPECT_STREQ(version, "l");
  char untouched[4] = "abc";
  // Size 0 means the buffer is not touched, not even with a terminator, and the driver is still
  // reported as present.
  EXPECT_EQ(capGetDriverDescriptionA(first, untouched, 0, nullptr, 0), TRUE);
  EXPECT_STREQ(untouched, "abc");
}

TEST_F(CaptureDrivers, TheSettingListsOnlyInputsLibavdeviceKnows) {
  struct Case {
    std::string list;
    std::vector<std::string> names;
  };
  // Entries are split at semicolons and trimmed of spaces; one lacking the format, the colon or
  // the rest is dropped, as is one whose format is unknown.
  const Case cases[] = {
      {"", {}},
      {";;", {}},
      {"lavfi", {}},
      {"lavfi:", {}},
      {":testsrc2", {}},
      {"nosuchinput:abc", {}},
      {" lavfi:testsrc2 ;lavfi:color", {"lavfi:testsrc2", "lavfi:color"}},
  };
  for (const Case &c : cases) {
    std::vector<std::string> names;
    for (const DriverInfo &driver : parseDriverList(c.list))
      names.push_back(driver.name);
    EXPECT_EQ(names, c.names) << c.list;
  }
  // Only the first colon separates format from url; the later one belongs to the filter's options
  // and must survive.
  const auto parsed = parseDriverList("lavfi:testsrc2=rate=5:size=64x48");
  ASSERT_EQ(parsed.size(), 1u);
  EXPECT_EQ(parsed[0].format, "lavfi");
  EXPECT_EQ(parsed[0].url, "testsrc2=rate=5:size=64x48");
}

TEST_F(CaptureDrivers, AtMostTenDrivers) {
  const size_t first = cameras();
  // Twelve inputs exceed the limit whatever the number of cameras, so index 9 is the last valid
  // one.
  DriversSetting setting(std::vector<std::string>(12, patternDriver(64, 48, 5)));
  EXPECT_EQ(listDrivers().size(), MaxDrivers);
  char name[80], version[80];
  EXPECT_EQ(capGetDriverDescriptionA(9, name, sizeof name, version, sizeof version), TRUE);
  EXPECT_EQ(capGetDriverDescriptionA(10, name, sizeof name, version, sizeof version), FALSE);
  EXPECT_LE(first, MaxDrivers);
}

TEST_F(CaptureDrivers, WithoutAnyDriverConnectingIsRefused) {
  // A camera would count as a driver and be connectable, so the test can't hold on such a machine.
  if (cameras() > 0) GTEST_SKIP() << "this machine has a camera";
  DriversSetting none({});
  char name[80], version[80];
  EXPECT_EQ(capGetDriverDescriptionA(0, name, sizeof name, version, sizeof version), FALSE);
  window = capCreateCaptureWindowA("", WS_CHILD, 0, 0, 100, 100, windowHandle(parent.get()), 0);
  EXPECT_EQ(send(WM_CAP_DRIVER_CONNECT, 0), 0);
  EXPECT_EQ(send(WM_CAP_SET_PREVIEW, 1), 0);
  CAPDRIVERCAPS caps{};
  EXPECT_EQ(send(WM_CAP_DRIVER_GET_CAPS, sizeof caps, &caps), 0);
  EXPECT_EQ(send(WM_CAP_GRAB_FRAME_NOSTOP), 0);
  EXPECT_EQ(send(WM_CAP_DRIVER_DISCONNECT), 0);
}

TEST_F(CaptureDrivers, AnInputThatCannotOpenRefusesTheConnection) {
  const UINT first = UINT(cameras());
  // The first entry names a known format, so it is listed and takes an index; it fails only when
  // opened.
  DriversSetting setting({"lavfi:nosuchfilter=1", patternDriver(64, 48, 5)});
  window = capCreateCaptureWindowA("", WS_CHILD, 0, 0, 100, 100, windowHandle(parent.get()), 0);
  EXPECT_EQ(send(WM_CAP_DRIVER_CONNECT, first), 0);
  // The refused preview shows that the failed connection left the window without a driver; the
  // same window can still connect to the next one.
  EXPECT_EQ(send(WM_CAP_SET_PREVIEW, 1), 0);
  EXPECT_NE(send(WM_CAP_DRIVER_CONNECT, first + 1), 0);
  EXPECT_NE(send(WM_CAP_DRIVER_DISCONNECT), 0);
}

} // namespace
