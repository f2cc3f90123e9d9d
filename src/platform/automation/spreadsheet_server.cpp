/*
 * Plays the part of a spreadsheet program for late-bound callers: cells are collected in memory,
 * then written to .xlsx files and opened with the desktop's own program. An application object
 * hands out the workbooks object, whose Add reserves a file and appends a book; cell values then
 * go to the newest book. Setting visible to true queues handOver on the event loop, which writes
 * and opens the books and disconnects the application. The objects share their state through
 * shared pointers, so it lives as long as any of them or a queued call needs it.
 */
#include "platform/automation/spreadsheet_server.h"

#include "platform/automation/dispatch.h"
#include "platform/automation/export_files.h"
#include "platform/automation/ole_errors.h"
#include "platform/automation/sheet.h"
#include "platform/rtl/errors.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QtDebug>
#include <vector>

namespace automation {

// One instance serves all applications of a server, so file numbering runs on from one to the
// next.
struct SpreadsheetState {
  desktop::Desktop desktop;
  QString folder;
  int nextNumber = 1;
};

const QString SpreadsheetServer::mimeType =
    QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
const QString SpreadsheetServer::progId = QStringLiteral("Excel.Application");

namespace {

struct Book {
  explicit Book(ReservedFile f) : file(std::move(f)) {}
  ReservedFile file;
  Sheet sheet;
  // Set once handOver has taken the book up, whether or not writing succeeds, so it is not tried
  // again.
  bool handedOver = false;
};

struct Application {
  std::shared_ptr<SpreadsheetState> server;
  bool visible = false;
  bool writePending = false;
  bool disconnected = false;
  std::vector<std::shared_ptr<Book>> books;

  void checkConnected() const {
    if (disconnected) raiseError(RPC_E_DISCONNECTED);
  }
};

void checkCount(const std::vector<Variant> &args, std::size_t count) {
  if (args.size() != count) raiseError(DISP_E_BADPARAMCOUNT);
}

// A plain method call counts as a read, so Workbooks and Add can be reached with either kind of
// call.
bool isGet(CallKind kind) {
  return kind == CallKind::PropertyGet || kind == CallKind::Method;
}

// Writes and opens every workbook not handed over yet; runs from the event loop, so nothing
// may leave it.
void handOver(Application &app) {
  app.writePending = false;
  // visible may have been set back to false between the scheduling and this call; the books then
  // wait for the next time it is set.
  if (!app.visible) return;
  for (const auto &book : app.books) {
    if (book->handedOver) continue;
    book->handedOver = true;
    // From here on, calls on the application or its workbooks object raise RPC_E_DISCONNECTED,
    // since later cells would no longer reach the file.
    app.disconnected = true;
    try {
      writeWorkbook(book->sheet, QStringLiteral("Feuil1"), book->file.path());
      // Kept only after a successful write; after a failure the reserved file is deleted when the
      // book goes.
      book->file.keep();
    } catch (const rtl::Exception &e) {
      qWarning("%s", e.what());
      continue;
    }
    if (!app.server->desktop.openAsNewDocument(book->file.path(), SpreadsheetServer::mimeType))
      qWarning("No program opened %s", qUtf8Printable(book->file.path()));
  }
}

void scheduleHandOver(const std::shared_ptr<Application> &app) {
  // Setting visible several times before the loop runs leads to a single hand-over.
  if (app->writePending) return;
  QCoreApplication *loop = QCoreApplication::instance();
  if (!loop) return;
  app->writePending = true;
  // Queued rather than called directly, so cells put after visible in the same event handler still
  // get into the file. The captured pointer keeps the application alive until then.
  QMetaObject::invokeMethod(
      loop, [app] { handOver(*app); }, Qt::QueuedConnection);
}

// Offers no members of its own; it is the result of Add and holds a share in the book.
class WorkbookObject : public Dispatch {
public:
  explicit WorkbookObject(std::shared_ptr<Book> book) : book_(std::move(book)) {}
  int memberId(const QString &) const override { return -1; }
  Variant invoke(int, CallKind, const std::vector<Variant> &) override {
    raiseError(DISP_E_MEMBERNOTFOUND);
  }

private:
  std::shared_ptr<Book> book_;
};

class WorkbooksObject : public Dispatch {
public:
  explicit WorkbooksObject(std::shared_ptr<Application> app) : app_(std::move(app)) {}
  int memberId(const QString &name) const override { return findMember(name, {"Add"}); }
  Variant invoke(int, CallKind kind, const std::vector<Variant> &args) override {
    app_->checkConnected();
    if (!isGet(kind)) raiseError(DISP_E_MEMBERNOTFOUND);
    checkCount(args, 0);
    SpreadsheetState &server = *app_->server;
    ensurePrivateFolder(server.folder);
    auto book = std::make_shared<Book>(ReservedFile::create(
        server.folder, QStringLiteral("Classeur"), QStringLiteral(".xlsx"), server.nextNumber));
    app_->books.push_back(book);
    return Variant(std::make_shared<WorkbookObject>(std::move(book)));
  }

private:
  std::shared_ptr<Application> app_;
};

class ApplicationObject : public Dispatch {
public:
  explicit ApplicationObject(std::shared_ptr<SpreadsheetState> server)
      : app_(std::make_shared<Application>()) {
    app_->server = std::move(server);
  }
  int memberId(const QString &name) const override {
    // The order gives the member numbers that invoke switches on: 0, 1 and 2.
    return findMember(name, {"visible", "Workbooks", "cells"});
  }
  Variant invoke(int member, CallKind kind, const std::vector<Variant> &args) override {
    app_->checkConnected();
    switch (member) {
    case 0: // visible
      if (isGet(kind)) {
        checkCount(args, 0);
        return Variant(app_->visible);
      }
      checkCount(args, 1);
      app_->visible = args[0].toBool();
      if (app_->visible) scheduleHandOver(app_);
      return {};
    case 1: // Workbooks
      if (!isGet(kind)) raiseError(DISP_E_MEMBERNOTFOUND);
      checkCount(args, 0);
      return Variant(std::make_shared<WorkbooksObject>(app_));
    default: // cells (row, column) := value
      if (kind != CallKind::PropertyPut) raiseError(DISP_E_MEMBERNOTFOUND);
      // Row, column and then the value, which a property put passes last.
      checkCount(args, 3);
      if (app_->books.empty()) raiseError(SPREADSHEET_E_FAILED);
      app_->books.back()->sheet.put(args[0].toInt(), args[1].toInt(), args[2]);
      return {};
    }
  }

private:
  std::shared_ptr<Application> app_;
};

} // namespace

SpreadsheetServer::SpreadsheetServer(desktop::Desktop desktop, QString folder)
    : state_(std::make_shared<SpreadsheetState>(SpreadsheetState{
          std::move(desktop), folder.isEmpty() ? defaultExportFolder() : std::move(folder), 1})) {}

DispatchRef SpreadsheetServer::createApplication() const {
  // Without a program for .xlsx files the caller gets the same error as for an identifier that is
  // not registered.
  if (!state_->desktop.hasProgramFor(mimeType)) raiseError(CO_E_CLASSSTRING);
  return std::make_shared<ApplicationObject>(state_);
}

void SpreadsheetServer::registerIn(ServerRegistry &registry) const {
  // The factory holds its own copy of the server, which shares state_, so it does not depend on
  // this object's lifetime.
  registry.add(progId, [server = *this] { return server.createApplication(); });
}

const QString &SpreadsheetServer::folder() const {
  return state_->folder;
}

} // namespace automation
