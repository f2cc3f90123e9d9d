/*
 * Checks that slots connected through the guarded helpers turn a thrown exception into an error
 * box instead of letting it escape into Qt. Scripted dialogs record what would have been shown, so
 * the tests compare their log. Direct connections run inside the emitting call, while queued ones
 * run only once the receiver's thread processes events, which the tests have to do by hand.
 */
#include "platform/forms/guarded_connect.h"
#include "platform/rtl/errors.h"
#include "support/scripted_dialogs.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

namespace {

// A signal with arguments, emitted from whichever thread calls send().
class Source : public QObject {
  Q_OBJECT
public:
  void send(int n, const QString &text) { emit sent(n, text); }
signals:
  void sent(int n, const QString &text);
};

// Waits at most 500 rounds of 2 ms, about a second, and does not report a timeout; the caller's
// next expectation has to catch it.
void waitFor(const std::function<bool()> &done) {
  for (int i = 0; i < 500 && !done(); ++i) {
    QCoreApplication::processEvents();
    QThread::msleep(2);
  }
}

TEST(GuardedConnect, AnErrorGoesToTheErrorBoxAndLaterSignalsStillRunTheHandler) {
  ScriptedDialogs dialogs;
  QPushButton button;
  int runs = 0;
  forms::connectGuarded(&button, &QPushButton::clicked, &button, dialogs, [&] {
    // Only the first run throws, so a count of two shows that the connection outlived the error.
    if (++runs == 1) throw rtl::EConvertError("'x' is not a valid integer value");
  });
  button.click();
  button.click();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(dialogs.log(), std::vector<QString>{"error:'x' is not a valid integer value"});
  EXPECT_EQ(dialogs.shown[0].caption, forms::applicationTitle());
}

TEST(GuardedConnect, TheHandlerTakesTheSignalsArgumentsOrNone) {
  ScriptedDialogs dialogs;
  Source source;
  std::vector<QString> got;
  forms::connectGuarded(&source, &Source::sent, &source, dialogs, [&](int n, const QString &text) {
    got.push_back(QString::number(n) + text);
  });
  // Slots run in the order they were connected, hence "7a" before "none".
  forms::connectGuarded(&source, &Source::sent, &source, dialogs, [&] { got.push_back("none"); });
  source.send(7, "a");
  EXPECT_EQ(got, (std::vector<QString>{"7a", "none"}));
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST(GuardedConnect, QueuedCallsFromAnotherThreadRunGuardedOnTheReceiversThread) {
  ScriptedDialogs dialogs;
  Source source;
  QObject receiver;
  std::vector<int> got;
  bool onWindowThread = true;
  forms::connectGuardedQueued(&source, &Source::sent, &receiver, dialogs,
                              [&](int n, const QString &) {
                                onWindowThread &= QThread::currentThread() == receiver.thread();
                                got.push_back(n);
                                // An exception from outside the rtl types is reported too, and the
                                // call posted after it must still run.
                                if (n == 2) throw std::runtime_error("two");
                              });
  std::thread other([&] {
    source.send(1, {});
    source.send(2, {});
    forms::postGuarded(&receiver, dialogs, [&] {
      onWindowThread &= QThread::currentThread() == receiver.thread();
      got.push_back(3);
    });
  });
  // Joining first means that all three calls are already waiting and that got is no longer shared
  // with a running thread.
  other.join();
  EXPECT_TRUE(got.empty()); // nothing ran on the other thread
  waitFor([&] { return got.size() == 3; });
  EXPECT_EQ(got, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(onWindowThread);
  EXPECT_EQ(dialogs.log(), std::vector<QString>{"error:two"});
}

TEST(GuardedConnect, NothingRunsForAReceiverThatIsGone) {
  ScriptedDialogs dialogs;
  int runs = 0;
  {
    QObject receiver;
    forms::postGuarded(&receiver, dialogs, [&] { ++runs; });
  }
  // The receiver died with its call still pending; Qt drops events posted to a destroyed object,
  // so there is nothing left to run.
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, 0);
}

} // namespace

#include "guarded_connect_test.moc"
