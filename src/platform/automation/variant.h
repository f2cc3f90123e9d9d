#pragma once
// An automation value: empty, Boolean, 32-bit integer, number, text or an object reference.
// An object reference is called late bound, by member name.
#include <QString>
#include <memory>
#include <variant>
#include <vector>

namespace automation {

class Dispatch;
using DispatchRef = std::shared_ptr<Dispatch>;

enum class CallKind { Method, PropertyGet, PropertyPut };

class Variant {
public:
  enum class Type { Empty, Boolean, Integer, Number, Text, Object };

  Variant() = default;
  Variant(bool value) : value_(value) {}
  Variant(int value) : value_(value) {}
  Variant(double value) : value_(value) {}
  Variant(const QString &value) : value_(value) {}
  Variant(const char *value) : value_(QString::fromUtf8(value)) {}
  Variant(DispatchRef object);

  Type type() const { return static_cast<Type>(value_.index()); }
  bool isEmpty() const { return type() == Type::Empty; }

  // The value as that kind; "Type mismatch." when it cannot be read so.
  bool toBool() const;
  int toInt() const;       // an integer, or a whole number within 32 bits
  double toNumber() const; // an integer or a number
  QString toText() const;  // a text; empty gives an empty text
  DispatchRef object() const;

  // Late-bound calls on the object held; names are matched without regard to case.
  // propertyPut takes the indices first and the value last.
  template <class... Args> void propertyPut(const QString &name, const Args &...args) const {
    static_assert(sizeof...(Args) >= 1, "a property put takes a value");
    invoke(name, CallKind::PropertyPut, {Variant(args)...});
  }
  template <class... Args> Variant propertyGet(const QString &name, const Args &...args) const {
    return invoke(name, CallKind::PropertyGet, {Variant(args)...});
  }
  template <class... Args> Variant method(const QString &name, const Args &...args) const {
    return invoke(name, CallKind::Method, {Variant(args)...});
  }

  // Drops what is held (an object reference is released).
  void clear() { value_ = std::monostate{}; }

private:
  Variant invoke(const QString &name, CallKind kind, const std::vector<Variant> &args) const;

  std::variant<std::monostate, bool, int, double, QString, DispatchRef> value_;
};

} // namespace automation
