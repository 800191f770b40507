// A host window around one journal book: open a database, make the accounting
// context, show the book; Ctrl+S saves, Ctrl+E exports.
// Usage: minimal-host DB-URL BOOK-CODE [--quit-after-load]
#include <kxjournal/Journal.h>
#include <kxjournal/SqlAccContext.h>

#include <QApplication>
#include <QMessageBox>
#include <QShortcut>
#include <QSqlQuery>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return std::fprintf(stderr, "usage: minimal-host DB-URL BOOK-CODE [--quit-after-load]\n"), 2;
    // "sqlite:FILE" or "postgresql://USER:PASSWORD@HOST:PORT/DBNAME".
    kx::Database db = kx::Database::open(args.at(1));
    if (!db.isOpen())
        return std::fprintf(stderr, "%s\n", qPrintable(db.lastError())), 1;
    QSqlQuery q(db.handle()); // the host's own SQL: the book's id and name by its code
    q.prepare(QStringLiteral("SELECT asID, AssistName FROM kxJournal WHERE AssistCode = ?"));
    q.addBindValue(args.at(2));
    if (!q.exec() || !q.next())
        return std::fprintf(stderr, "no book %s\n", qPrintable(args.at(2))), 1;
    const int book = q.value(0).toInt();
    const QString name = q.value(1).toString();
    q.finish();

    // The control reads accounts and the open period through the context, which owns the connection.
    kx::SqlAccContext acc(std::move(db));
    const QDate today = QDate::currentDate();
    // The open period's label: a voucher made from the book is dated within it.
    acc.setCurPeriod(today.toString(QStringLiteral("yyyyMM")));
    // Its first day: a short date typed ("5", "3-5") is read from it; vouchers are numbered and listed from it.
    acc.setPeriodStart(QDate(today.year(), today.month(), 1));
    // Its last day: a date after the end of this year is refused; vouchers are numbered and listed up to it.
    acc.setPeriodEnd(QDate(today.year(), today.month(), today.daysInMonth()));
    // The day the books begin: an empty book's opening-balance row carries it; older records may be deleted.
    acc.setBeginDate(QDate(today.year(), 1, 1));

    kx::Journal journal;
    journal.resize(1100, 640);
    // Connect directly: some events carry references the handler writes (Cancel).
    QObject::connect(&journal, &kx::Journal::Notify, &journal, [&](const QString &message, bool showBox) {
        if (showBox)
            QMessageBox::information(&journal, name, message);
        else
            journal.setWindowTitle(name + QStringLiteral(" — ") + message);
    }, Qt::DirectConnection);
    const bool quitAfterLoad = args.contains(QStringLiteral("--quit-after-load"));
    QObject::connect(&journal, &kx::Journal::AfterLoaded, &journal, [&] {
        std::printf("%s: %d rows\n", qPrintable(name), journal.Rows());
        if (quitAfterLoad)
            QTimer::singleShot(0, &app, &QApplication::quit);
    }, Qt::DirectConnection);
    new QShortcut(QKeySequence::Save, &journal, [&journal] { journal.Save(); });
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), &journal, [&journal] { journal.Export(); });

    journal.setAcc(&acc);
    journal.setDocID(book);
    journal.setWindowTitle(name);
    journal.show();
    if (!journal.Load())
        return 1;
    return app.exec();
}
