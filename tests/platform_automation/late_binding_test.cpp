// Late-bound calls and automation errors, against a recording server.
#include "platform/automation/dispatch.h"
#include "platform/automation/ole_errors.h"
#include "platform/automation/server_registry.h"
#include "platform/automation/thread_init.h"
#include "platform/rtl/errors.h"
#include "support/error_text.h"

#include <QStringList>
#include <gtest/gtest.h>

using automation::CallKind;
using automation::Variant;

namespace {

// One call as the server saw it, after name lookup: member holds the spelling of the server's own
// table, not the caller's.
struct Call {
  QString member;
  CallKind kind;
  QStringList args; // type letter and value: "b1", "i2", "t12,5", "e", "o"
};

// Puts type and value into one string, so integer 2 ("i2") and text "2" ("t2") cannot pass for
// each other. Text with nothing in it is a bare "t", while an empty Variant is "e".
QString describe(const Variant &v) {
  switch (v.type()) {
  case Variant::Type::Empty:
    return "e";
  case Variant::Type::Boolean:
    return v.toBool() ? "b1" : "b0";
  case Variant::Type::Integer:
    return "i" + QString::number(v.toInt());
  case Variant::Type::Number:
    return "n" + QString::number(v.toNumber());
  case Variant::Type::Text:
    return "t" + v.toText();
  case Variant::Type::Object:
    return "o";
  }
  return {};
}

// Answers every member of its table, records each call, returns itself from methods.
class Recorder : public automation::Dispatch, public std::enable_shared_from_this<Recorder> {
public:
  // invoke() indexes this array with the member id, so it must keep the same names in the same
  // order as the list in memberId().
  static constexpr const char *names[] = {"visible", "Workbooks", "Add", "cells", "Fail", "Gone"};
  std::vector<Call> calls;

  int memberId(const QString &name) const override {
    return automation::findMember(name, {"visible", "Workbooks", "Add", "cells", "Fail", "Gone"});
  }
  Variant invoke(int member, CallKind kind, const std::vector<Variant> &args) override {
    Call call{QString::fromLatin1(names[member]), kind, {}};
    for (const Variant &a : args)
      call.args << describe(a);
    // Recorded before the two failing members throw, so a failed call is in the log as well.
    calls.push_back(call);
    if (call.member == u"Fail") automation::raiseError(0x80041234);
    if (call.member == u"Gone")
      throw rtl::EOleSysError("The RPC server is unavailable.", 0x800706BA);
    if (kind == CallKind::PropertyGet) return Variant(true);
    // shared_from_this() needs the Recorder to be owned by a shared_ptr already. The result shares
    // that ownership, so a returned Variant keeps the server alive by itself.
    if (kind == CallKind::Method) return Variant(shared_from_this());
    return {};
  }
};

class LateBinding : public ::testing::Test {
protected:
  LateBinding() {
    // The factory hands out the fixture's one recorder each time, so whatever is created logs to
    // the same place; created counts the runs.
    registry.add("Test.Recorder", [this] {
      ++created;
      return recorder;
    });
  }
  // Declared first, so the thread is initialised before the registry and recorder exist and stays
  // so until both are gone.
  automation::ThreadInit init;
  automation::ServerRegistry registry;
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
  int created = 0;
};

TEST_F(LateBinding, CallsReachTheServerInOrderWhateverTheCaseOfTheNames) {
  Variant app = registry.create("test.RECORDER");
  ASSERT_EQ(app.type(), Variant::Type::Object);
  app.propertyPut("VISIBLE", true);
  Variant books = app.method("workbooks");
  // books refers to the same Recorder as app, which is why this call lands in the same log.
  Variant book = books.method("aDD");
  app.propertyPut("Cells", 1, 2, QStringLiteral("12,5"));
  app.propertyPut("cells", 2, 1, QString());
  EXPECT_TRUE(app.propertyGet("Visible").toBool());

  const std::vector<Call> expected = {
      {"visible", CallKind::PropertyPut, {"b1"}},
      {"Workbooks", CallKind::Method, {}},
      {"Add", CallKind::Method, {}},
      {"cells", CallKind::PropertyPut, {"i1", "i2", "t12,5"}},
      {"cells", CallKind::PropertyPut, {"i2", "i1", "t"}},
      {"visible", CallKind::PropertyGet, {}},
  };
  // A fatal check, because the loop below indexes calls by the expected size.
  ASSERT_EQ(recorder->calls.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(recorder->calls[i].member, expected[i].member) << i;
    EXPECT_EQ(recorder->calls[i].kind, expected[i].kind) << i;
    EXPECT_EQ(recorder->calls[i].args, expected[i].args) << i;
  }
  EXPECT_EQ(created, 1);
}

TEST_F(LateBinding, ReleasingTheLastReferenceEndsTheObject) {
  // Watches the recorder without keeping it alive.
  std::weak_ptr<Recorder> watch = recorder;
  Variant app = registry.create("Test.Recorder");
  Variant book = app.method("Add");
  // Drops the fixture's own reference; app and book still hold the object. Clearing app then
  // leaves book as the last owner.
  recorder.reset();
  app = Variant();
  EXPECT_FALSE(watch.expired());
  book.clear();
  EXPECT_TRUE(watch.expired());
}

TEST_F(LateBinding, FailuresRaiseTheSystemsTexts) {
  Variant app = registry.create("Test.Recorder");
  // The calls are stored unrun; errorText() runs each one and turns its exception into text for
  // comparison.
  struct Case {
    std::string expected;
    std::function<void()> call;
  };
  const std::vector<Case> cases = {
      {"Invalid class string", [&] { registry.create("Excel.Application"); }},
      {"Invalid class string", [&] { registry.create(""); }},
      {"Unknown name.", [&] { app.propertyPut("Visibles", true); }},
      {"Unknown name.", [&] { app.method(""); }},
      {"OLE error 80041234", [&] { app.method("fail"); }},
      {"The RPC server is unavailable.", [&] { app.method("gone"); }},
      {"Variant does not reference an automation object",
       [&] { Variant().propertyPut("visible", true); }},
      {"Variant does not reference an automation object", [&] { Variant(3).method("Add"); }},
      {"Type mismatch.", [&] { Variant(QStringLiteral("1")).toInt(); }},
      {"Type mismatch.", [&] { Variant(2.5).toInt(); }},
  };
  for (const Case &c : cases)
    EXPECT_EQ(errorText(c.call), c.expected);

  // The table compares texts; this block checks that the numeric code reaches the catcher too.
  try {
    app.method("Fail");
    FAIL() << "no error";
  } catch (const rtl::EOleSysError &e) {
    EXPECT_EQ(e.errorCode, 0x80041234u);
  }
  // A code without a text of its own is shown as eight upper-case hex digits, padded with zeros: 1
  // gives 00000001.
  EXPECT_EQ(automation::errorText(0x800A03EC), "OLE error 800A03EC");
  EXPECT_EQ(automation::errorText(0x00000001), "OLE error 00000001");
}

// Uses no fixture, since LateBinding's init member would initialise the thread before the first
// check.
TEST(LateBindingThread, CreationNeedsTheThreadInitialised) {
  automation::ServerRegistry registry;
  registry.add("Test.Recorder", [] { return std::make_shared<Recorder>(); });
  EXPECT_EQ(errorText([&] { registry.create("Test.Recorder"); }),
            "CoInitialize has not been called.");
  {
    // Two nested initialisations end at the closing brace, and both must be undone before the
    // thread counts as uninitialised again.
    automation::ThreadInit outer;
    automation::ThreadInit inner;
  }
  EXPECT_FALSE(automation::threadInitialized());
  automation::ThreadInit init;
  EXPECT_EQ(registry.create("Test.Recorder").type(), Variant::Type::Object);
}

} // namespace
