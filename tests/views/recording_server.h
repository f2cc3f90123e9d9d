/*
 * Plays the spreadsheet in memory. The registered factory makes an application object, calls on
 * that object hand out further objects for Workbooks and Add, and they all write to one shared
 * list of lines. A test reads the list whole or as cell writes only, and can make one chosen write
 * fail. Object numbers and the write count belong to the server and run on across applications, so
 * clearing the log does not restart them.
 */
#pragma once
// A spreadsheet server for the export's tests: each object logs the calls it takes and its own
// release, "app1.visible=b1", "app1.cells(1,2)=tX (ms)", "release book1", ...
#include "platform/automation/dispatch.h"
#include "platform/automation/ole_errors.h"
#include "platform/automation/server_registry.h"

#include <QStringList>
#include <memory>

class RecordingServer {
public:
  // Registers the server for "Excel.Application" in place of the spreadsheet.
  void registerIn(automation::ServerRegistry &servers) {
    // The factory keeps a bare pointer to this server, so the server has to live as long as the
    // registry entry can be used.
    servers.add(QStringLiteral("Excel.Application"), [this] {
      const QString name = QStringLiteral("app%1").arg(++apps_);
      log_->append(QStringLiteral("create ") + name);
      return std::make_shared<Object>(log_, name, this);
    });
  }

  const QStringList &log() const { return *log_; }
  // The cells put, "row,column=value", in order.
  QStringList cells() const {
    QStringList out;
    for (const QString &line : *log_) {
      const qsizetype at = line.indexOf(QStringLiteral(".cells("));
      if (at < 0) continue;
      QString cell = line.mid(at + 7);
      // From "app1.cells(1,2)=tX (ms)" the text after ".cells(" is "1,2)=tX (ms)"; dropping its
      // first bracket alone gives "1,2=tX (ms)".
      out.append(cell.remove(cell.indexOf(u')'), 1));
    }
    return out;
  }
  void clear() { log_->clear(); }

  // The cells put that fails with the spreadsheet gone; 0 for none.
  int failAtCell = 0;

private:
  static QString describe(const automation::Variant &v) {
    using T = automation::Variant::Type;
    switch (v.type()) {
    case T::Boolean:
      return v.toBool() ? QStringLiteral("b1") : QStringLiteral("b0");
    case T::Integer:
      return QString::number(v.toInt());
    case T::Text:
      return QStringLiteral("t") + v.toText();
    default:
      return QStringLiteral("?");
    }
  }

  class Object : public automation::Dispatch {
  public:
    Object(std::shared_ptr<QStringList> log, QString name, RecordingServer *server)
        : log_(std::move(log)), name_(std::move(name)), server_(server) {}
    ~Object() override { log_->append(QStringLiteral("release ") + name_); }

    int memberId(const QString &member) const override {
      return automation::findMember(member, {"visible", "Workbooks", "Add", "cells"});
    }
    automation::Variant invoke(int member, automation::CallKind kind,
                               const std::vector<automation::Variant> &args) override {
      // Same order as the list in memberId, since the id is used as an index here and in the tests
      // on 1, 2 and 3 below.
      static const char *names[] = {"visible", "Workbooks", "Add", "cells"};
      QString line = name_ + "." + names[member];
      if (kind == automation::CallKind::PropertyPut) {
        QStringList index;
        // The last argument of a put is the value, the ones before it the index. Adding to i, not
        // subtracting from size(), keeps an empty list from wrapping round.
        for (std::size_t i = 0; i + 1 < args.size(); ++i)
          index.append(describe(args[i]));
        if (!index.isEmpty()) line += "(" + index.join(u',') + ")";
        line += "=" + describe(args.back());
      }
      log_->append(line);
      // The line is already logged, so the failing put still shows in cells(). The match is by
      // equality: later puts succeed again.
      if (member == 3 && ++server_->cellsPut_ == server_->failAtCell)
        automation::raiseError(automation::RPC_E_DISCONNECTED);
      if (member == 1)
        return automation::Variant(
            std::make_shared<Object>(log_, QStringLiteral("books"), server_));
      if (member == 2)
        return automation::Variant(std::make_shared<Object>(
            log_, QStringLiteral("book%1").arg(++server_->books_), server_));
      return {};
    }

  private:
    // Shared, so that an object released after the server can still log it.
    std::shared_ptr<QStringList> log_;
    QString name_;
    RecordingServer *server_;
  };

  std::shared_ptr<QStringList> log_ = std::make_shared<QStringList>();
  int apps_ = 0;
  int books_ = 0;
  int cellsPut_ = 0;
};
