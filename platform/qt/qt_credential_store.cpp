#include "platform/qt/qt_credential_store.h"

#include <QEventLoop>
#include <QString>
#include <QTimer>

namespace cadencor {

namespace {

// The one entry's name in the store: service, then account.
const QString EntryService = QStringLiteral("Cadencor");
const QString EntryAccount = QStringLiteral("RememberedPassword");

// Runs a job to its end on a local event loop, or gives up after waitMs. The job deletes itself
// once it has finished, so one that is still running when we give up is left to end on its own.
// onFinished runs only when the job finished in time, while the job is still alive.
template <typename OnFinished>
void RunJob(QKeychain::Job* job, int waitMs, OnFinished onFinished) {
  job->setAutoDelete(true);
  job->setKey(EntryAccount);
  QEventLoop loop;
  bool finished = false;
  // The loop is the context: once it is gone a late finish reaches nothing of ours.
  QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* done) {
    finished = true;
    onFinished(*done);
    loop.quit();
  });
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
  deadline.start(waitMs);
  job->start();
  // A job may finish inside start(); the loop would then wait for nothing.
  if (!finished) loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

bool EntryGoneAfter(QKeychain::Error error) { return error == QKeychain::NoError || error == QKeychain::EntryNotFound; }

QtCredentialStore::QtCredentialStore(int waitMs) : waitMs_(waitMs) {}

std::optional<std::u16string> QtCredentialStore::Find() {
  std::optional<std::u16string> text;
  RunJob(new QKeychain::ReadPasswordJob(EntryService), waitMs_, [&](QKeychain::Job& job) {
    // Any error, a missing entry or a store that cannot be reached, reads as no entry.
    if (job.error() == QKeychain::NoError) {
      text = static_cast<QKeychain::ReadPasswordJob&>(job).textData().toStdU16String();
    }
  });
  return text;
}

bool QtCredentialStore::Store(const std::u16string& text) {
  auto* job = new QKeychain::WritePasswordJob(EntryService);
  job->setTextData(QString::fromStdU16String(text));
  bool stored = false;
  RunJob(job, waitMs_, [&](QKeychain::Job& done) { stored = done.error() == QKeychain::NoError; });
  return stored;
}

bool QtCredentialStore::Remove() {
  bool removed = false;
  RunJob(new QKeychain::DeletePasswordJob(EntryService), waitMs_,
         [&](QKeychain::Job& done) { removed = EntryGoneAfter(done.error()); });
  return removed;
}

}  // namespace cadencor
