#include "platform/avicap/v4l2_device.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace avicap::v4l2 {

namespace {

class Device {
public:
  explicit Device(const std::string &path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode))
      fd_ = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  }
  ~Device() {
    if (fd_ >= 0) ::close(fd_);
  }
  Device(const Device &) = delete;
  Device &operator=(const Device &) = delete;
  bool isOpen() const { return fd_ >= 0; }
  template <typename T> bool ioctl(unsigned long request, T &argument) const {
    int result;
    do
      result = ::ioctl(fd_, request, &argument);
    while (result < 0 && errno == EINTR);
    return result == 0;
  }

private:
  int fd_ = -1;
};

std::string text(const uint8_t *bytes, size_t size) {
  return std::string(reinterpret_cast<const char *>(bytes),
                     strnlen(reinterpret_cast<const char *>(bytes), size));
}

// The name libavdevice's video4linux2 input takes for a V4L2 pixel format; empty when it is not
// one the capture layer offers.
std::string inputFormatName(uint32_t fourcc) {
  switch (fourcc) {
  case V4L2_PIX_FMT_YUYV:
    return "yuyv422";
  case V4L2_PIX_FMT_UYVY:
    return "uyvy422";
  case V4L2_PIX_FMT_MJPEG:
  case V4L2_PIX_FMT_JPEG:
    return "mjpeg";
  case V4L2_PIX_FMT_YUV420:
    return "yuv420p";
  case V4L2_PIX_FMT_NV12:
    return "nv12";
  case V4L2_PIX_FMT_RGB24:
    return "rgb24";
  case V4L2_PIX_FMT_BGR24:
    return "bgr24";
  case V4L2_PIX_FMT_GREY:
    return "gray";
  default:
    return {};
  }
}

constexpr std::array<std::pair<int, int>, 6> CommonSizes{
    {{160, 120}, {320, 240}, {352, 288}, {640, 480}, {800, 600}, {1280, 720}}};

} // namespace

std::optional<Identity> queryCaptureDevice(const std::string &path) {
  Device device(path);
  if (!device.isOpen()) return std::nullopt;
  v4l2_capability caps{};
  if (!device.ioctl(VIDIOC_QUERYCAP, caps)) return std::nullopt;
  const uint32_t own =
      (caps.capabilities & V4L2_CAP_DEVICE_CAPS) ? caps.device_caps : caps.capabilities;
  if (!(own & V4L2_CAP_VIDEO_CAPTURE)) return std::nullopt;
  return Identity{text(caps.card, sizeof caps.card), text(caps.driver, sizeof caps.driver),
                  caps.version};
}

std::string versionText(const Identity &identity) {
  return identity.driver + " " + std::to_string((identity.version >> 16) & 0xFF) + "." +
         std::to_string((identity.version >> 8) & 0xFF) + "." +
         std::to_string(identity.version & 0xFF);
}

std::vector<VideoFormat> formats(const std::string &path) {
  std::vector<VideoFormat> found;
  Device device(path);
  if (!device.isOpen()) return found;
  // Devices list a few formats and sizes; the bounds keep a faulty driver from looping.
  for (uint32_t index = 0; index < 64; ++index) {
    v4l2_fmtdesc description{};
    description.index = index;
    description.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (!device.ioctl(VIDIOC_ENUM_FMT, description)) break;
    const std::string name = inputFormatName(description.pixelformat);
    if (name.empty()) continue;
    const std::string label = text(description.description, sizeof description.description);
    auto add = [&](int width, int height) {
      if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return;
      found.push_back({name, width, height,
                       std::to_string(width) + " x " + std::to_string(height) + ", " + label});
    };
    for (uint32_t sizeIndex = 0; sizeIndex < 64; ++sizeIndex) {
      v4l2_frmsizeenum size{};
      size.index = sizeIndex;
      size.pixel_format = description.pixelformat;
      if (!device.ioctl(VIDIOC_ENUM_FRAMESIZES, size)) break;
      if (size.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
        add(int(size.discrete.width), int(size.discrete.height));
        continue;
      }
      const auto &range = size.stepwise;
      for (auto [width, height] : CommonSizes)
        if (uint32_t(width) >= range.min_width && uint32_t(width) <= range.max_width &&
            uint32_t(height) >= range.min_height && uint32_t(height) <= range.max_height)
          add(width, height);
      break;
    }
  }
  return found;
}

std::vector<SourceControl> controls(const std::string &path) {
  std::vector<SourceControl> found;
  Device device(path);
  if (!device.isOpen()) return found;
  v4l2_queryctrl query{};
  query.id = V4L2_CTRL_FLAG_NEXT_CTRL;
  for (int count = 0; count < 256 && device.ioctl(VIDIOC_QUERYCTRL, query); ++count) {
    const uint32_t id = query.id;
    query.id = id | V4L2_CTRL_FLAG_NEXT_CTRL;
    if (query.flags &
        (V4L2_CTRL_FLAG_DISABLED | V4L2_CTRL_FLAG_READ_ONLY | V4L2_CTRL_FLAG_INACTIVE))
      continue;
    SourceControl control;
    switch (query.type) {
    case V4L2_CTRL_TYPE_INTEGER:
      control.kind = SourceControl::Kind::Integer;
      break;
    case V4L2_CTRL_TYPE_BOOLEAN:
      control.kind = SourceControl::Kind::Boolean;
      break;
    case V4L2_CTRL_TYPE_MENU:
      control.kind = SourceControl::Kind::Menu;
      break;
    default:
      continue; // classes, buttons, 64-bit and compound controls
    }
    v4l2_control current{};
    current.id = id;
    if (!device.ioctl(VIDIOC_G_CTRL, current)) continue;
    control.id = id;
    control.name = text(query.name, sizeof query.name);
    control.minimum = query.minimum;
    control.maximum = query.maximum;
    control.step = query.step > 0 ? query.step : 1;
    control.defaultValue = query.default_value;
    control.value = current.value;
    if (control.kind == SourceControl::Kind::Menu) {
      for (int item = query.minimum; item <= query.maximum && item - query.minimum < 64; ++item) {
        v4l2_querymenu menu{};
        menu.id = id;
        menu.index = uint32_t(item);
        if (device.ioctl(VIDIOC_QUERYMENU, menu))
          control.items.emplace_back(item, text(menu.name, sizeof menu.name));
      }
    }
    found.push_back(std::move(control));
  }
  return found;
}

bool setControl(const std::string &path, uint32_t id, int value) {
  Device device(path);
  if (!device.isOpen()) return false;
  v4l2_control control{};
  control.id = id;
  control.value = value;
  return device.ioctl(VIDIOC_S_CTRL, control);
}

} // namespace avicap::v4l2
