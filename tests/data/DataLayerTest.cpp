#include "QtPrinters.h"
#include "support/TestDatabase.h"

#include "data/PgRecordWriter.h"
#include "data/SqlAccess.h"
#include "data/SqlValue.h"
#include "data/Transaction.h"

#include <kxjournal/Schema.h>
#include <kxjournal/SqlAccContext.h>

#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <type_traits>

// A host hands a database on by moving it, never by copying a connection.
static_assert(std::is_nothrow_move_constructible_v<kx::Database> && std::is_nothrow_move_assignable_v<kx::Database>);
static_assert(!std::is_copy_constructible_v<kx::Database> && !std::is_copy_assignable_v<kx::Database>);

using kx::Currency;
using kx::Database;
using kx::SqlStatement;
using kxtest::Engine;

namespace {

// A small chart of accounts, a three-level book tree, vouchers and records.
void seed(const Database &db)
{
    auto run = [&db](const QString &sql, const QVariantList &binds = {}) {
        const kx::Result<void> s = kx::sqlRun(db, {sql, binds});
        ASSERT_TRUE(s.ok()) << s.error().toStdString() << "\n" << sql.toStdString();
    };
    const QString acc = QStringLiteral("INSERT INTO kxAccClass (AccID, AccCode, AccName, EnterCode, AccDir) VALUES (?,?,?,?,?)");
    run(acc, {1001, QStringLiteral("1001"), QStringLiteral("库存现金"), QStringLiteral("kcxj"), QStringLiteral("借")});
    run(acc, {1002, QStringLiteral("1002"), QStringLiteral("银行存款"), QStringLiteral("yhck"), QStringLiteral("借")});
    run(acc, {1003, QStringLiteral("100201"), QStringLiteral("工商银行"), QStringLiteral("gsyh"), QStringLiteral("借")});
    run(acc, {1004, QStringLiteral("1122"), QStringLiteral("O'Brien 应收"), QStringLiteral("1001"), QStringLiteral("借")});
    run(acc, {1005, QStringLiteral("6001"), QStringLiteral("1002"), QStringLiteral("zyyw"), QStringLiteral("贷")});
    const QString book = QStringLiteral("INSERT INTO kxJournal (asID, AssistCode, AssistName, ZipCode, Address, Header) VALUES (?,?,?,?,?,?)");
    run(book, {1, QStringLiteral("01"), QStringLiteral("银行日记账"), QStringLiteral("借"), QStringLiteral("科目|1002"), QStringLiteral("")});
    run(book, {2, QStringLiteral("0102"), QStringLiteral("工商银行"), QStringLiteral("借"), QStringLiteral("科目|1003"), QStringLiteral("对方|1001")});
    run(book, {3, QStringLiteral("010201"), QStringLiteral("基本户"), QStringLiteral("借"), QStringLiteral(""), QStringLiteral("")});
    run(book, {4, QStringLiteral("010202"), QStringLiteral("一般户"), QStringLiteral("借"), QStringLiteral(""), QStringLiteral("")});
    run(book, {5, QStringLiteral("02"), QStringLiteral("现金日记账"), QStringLiteral("借"), QStringLiteral(""), QStringLiteral("")});
    run(QStringLiteral("INSERT INTO kxDocDir (DocID, DocDate, DocType, DocNo, AccPeriod) VALUES (?,?,?,?,?)"),
        {77, QStringLiteral("2026-01-05"), QStringLiteral("记"), 12, QStringLiteral("202601")});
    const QString rec = QStringLiteral(
        "INSERT INTO kxJournalRecs (DocID, Row, JnlDate, JnlNo, AccID, Explain, Debit, Credit, Dir, Balance, DirID, Tag) "
        "VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
    run(rec, {3, 2, QStringLiteral("2026-01-05"), QStringLiteral("1"), 1005, QStringLiteral("收到货款"),
              kx::SqlValue::bindAmount(Currency::fromText(u"123456789.1234").value()), QStringLiteral("0"),
              QStringLiteral("借"), QStringLiteral("123456789.1234"), 77, 0});
    run(rec, {3, 1, QStringLiteral("2026-01-01"), QStringLiteral(""), 0, QStringLiteral("期初余额"), QStringLiteral("0"),
              QStringLiteral("0"), QStringLiteral("平"), QStringLiteral("0"), 0, 0});
    run(rec, {4, 1, QStringLiteral("2026-01-03"), QStringLiteral("7"), 1001, QStringLiteral("提现'备用"), QStringLiteral("0"),
              QStringLiteral("-0.0001"), QStringLiteral("贷"), QStringLiteral("-0.0001"), 99, 0});
}

class DataLayer : public ::testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        testDb = std::make_unique<kxtest::TestDatabase>(GetParam());
        db = testDb->open();
        ASSERT_TRUE(db.isOpen()) << db.lastError().toStdString();
        const kx::Result<void> made = kx::Schema::create(db);
        ASSERT_TRUE(made.ok()) << made.error().toStdString();
    }

    // Every row of \a st as texts, one "|"-joined line a row.
    QStringList rows(const SqlStatement &st, const QStringList &amountColumns = {})
    {
        kx::Result<QSqlQuery> r = kx::sqlExec(db, st);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        QSqlQuery q = r.takeValue();
        QStringList out;
        while (q.next()) {
            QStringList cells;
            const QSqlRecord rec = q.record();
            for (int i = 0; i < rec.count(); ++i) {
                const bool amount = amountColumns.contains(rec.fieldName(i), Qt::CaseInsensitive);
                cells << (amount ? kx::SqlValue::amount(q.value(i)).toString() : kx::SqlValue::text(q.value(i)));
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    int count(const char *table)
    {
        return kx::sqlScalar(db, {QStringLiteral("Select count(*) From %1").arg(QLatin1String(table)), {}}).value().toInt();
    }

    std::unique_ptr<kxtest::TestDatabase> testDb;
    Database db;
};

} // namespace

TEST_P(DataLayer, SchemaIsCreatedOnceWithGeneratedKeysAndExactAmounts)
{
    ASSERT_TRUE(kx::Schema::create(db).ok()) << "a second run finds everything there";
    const QString insert = QStringLiteral("INSERT INTO kxJournalRecs (DocID, JnlDate, Debit, Balance) VALUES (?,?,?,?)");
    const char *amounts[] = {"123456789.1234", "-0.0001", "0.5", "99999999999.9999", "0"};
    for (const char *a : amounts) {
        const Currency v = Currency::fromText(QString::fromLatin1(a)).value();
        ASSERT_TRUE(kx::sqlRun(db, {insert, {9, QStringLiteral("2026-02-28"), kx::SqlValue::bindAmount(v), kx::SqlValue::bindAmount(-v)}}).ok());
    }
    const QStringList got = rows({QStringLiteral("Select RecID, JnlDate, Debit, Balance From kxJournalRecs Order by RecID"), {}},
                                 {QStringLiteral("Debit"), QStringLiteral("Balance")});
    ASSERT_EQ(got.size(), 5);
    for (int i = 0; i < 5; ++i) {
        const QStringList cells = got.at(i).split(QLatin1Char('|'));
        EXPECT_GT(cells.at(0).toInt(), 0) << "keys come from the database";
        EXPECT_EQ(cells.at(1), QStringLiteral("2026-02-28"));
        EXPECT_EQ(cells.at(2), Currency::fromText(QString::fromLatin1(amounts[i])).value().toString());
        EXPECT_EQ(cells.at(3), (-Currency::fromText(QString::fromLatin1(amounts[i])).value()).toString());
    }
    EXPECT_LT(got.at(0).section(QLatin1Char('|'), 0, 0).toInt(), got.at(1).section(QLatin1Char('|'), 0, 0).toInt());
}

TEST_P(DataLayer, BookStatementsGiveTheSameRowsOnEveryEngine)
{
    seed(db);
    const kx::SqlDialect &d = kx::sqlDialect(db);
    EXPECT_EQ(rows(d.journalById(2)), QStringList{QStringLiteral("2|0102|工商银行|借|科目|1003|对方|1001")});
    const QStringList subtree = rows(d.journalSubtree(QStringLiteral("0102")));
    ASSERT_EQ(subtree.size(), 3);
    EXPECT_TRUE(subtree.at(0).startsWith(QStringLiteral("2|0102|")));
    EXPECT_TRUE(subtree.at(1).startsWith(QStringLiteral("3|010201|")));
    EXPECT_TRUE(subtree.at(2).startsWith(QStringLiteral("4|010202|")));
    EXPECT_EQ(rows(d.journalGroup(QStringLiteral("01"))),
              (QStringList{QStringLiteral("银行日记账|01"), QStringLiteral("工商银行|0102"), QStringLiteral("基本户|010201"),
                           QStringLiteral("一般户|010202")}));

    const QStringList amounts{QStringLiteral("Debit"), QStringLiteral("Credit"), QStringLiteral("Rate"), QStringLiteral("Forex"),
                              QStringLiteral("Balance"), QStringLiteral("fxBalance")};
    const QStringList book = rows(d.loadBook(3), amounts);
    ASSERT_EQ(book.size(), 2);
    EXPECT_TRUE(book.at(0).startsWith(QStringLiteral("2026年01月01日|2026-01-01||||期初余额|0|0|0|0|平|0|0|")));
    EXPECT_TRUE(book.at(1).startsWith(
        QStringLiteral("2026年01月05日|2026-01-05|1|1002|01-05记 12|收到货款|123456789.1234|0|0|0|借|123456789.1234|0|")))
        << book.at(1).toStdString();
    EXPECT_TRUE(book.at(1).endsWith(QStringLiteral("|基本户|6001|1005|77|1|3|0|0|0|2"))) << book.at(1).toStdString();

    const QStringList merged = rows(d.loadConsolidated({2, 3, 4}), amounts);
    ASSERT_EQ(merged.size(), 3);
    EXPECT_TRUE(merged.at(1).startsWith(QStringLiteral("2026年01月03日|2026-01-03|7|库存现金||提现'备用|0|-0.0001|")))
        << "interleaved by date; a voucher that is gone leaves the label empty: " << merged.at(1).toStdString();

    kx::Result<QSqlQuery> named = kx::sqlExec(db, d.loadBook(3));
    QSqlQuery q = named.takeValue();
    const QSqlRecord rec = q.record();
    ASSERT_EQ(rec.count(), 28);
    EXPECT_EQ(rec.fieldName(0), QStringLiteral("ShowName"));
    EXPECT_EQ(rec.fieldName(18), QStringLiteral("AssistName"));
    EXPECT_EQ(rec.fieldName(27), QStringLiteral("Row"));

    EXPECT_EQ(rows(d.firstRecordOfBook(3)).value(0).section(QLatin1Char('|'), 0, 0), QStringLiteral("1"));
    EXPECT_EQ(rows(d.bookExplains(3)), (QStringList{QStringLiteral("期初余额"), QStringLiteral("收到货款")}));
    EXPECT_EQ(rows(d.recentExplains()).value(0), QStringLiteral("收到货款"));
    ASSERT_TRUE(kx::sqlRun(db, d.updateRecordField(QStringLiteral("DirID"), 0, 3).value()).ok());
    ASSERT_TRUE(kx::sqlRun(db, d.updateRecordField(QStringLiteral("JnlDate"), QStringLiteral("2026-01-04"), 3).value()).ok());
    EXPECT_TRUE(rows(d.loadConsolidated({4})).value(0).startsWith(QStringLiteral("2026年01月04日|2026-01-04|")));
    ASSERT_TRUE(kx::sqlRun(db, d.deleteRecord(3)).ok());
    ASSERT_TRUE(kx::sqlRun(db, d.deleteBook(3)).ok());
    EXPECT_EQ(count("kxJournalRecs"), 0);
}

TEST_P(DataLayer, QuotesInLookedUpTextsAreDataNotSql)
{
    seed(db);
    kx::SqlAccContext acc(testDb->open());
    EXPECT_EQ(acc.LookupAccID(QStringLiteral("O'Brien 应收")), QStringLiteral("1004"));
    for (const char *evil : {"'", "'; DROP TABLE kxAccClass; --", "x' OR '1'='1", "1001' --"}) {
        EXPECT_EQ(acc.LookupAccID(QString::fromUtf8(evil)), QStringLiteral("0")) << evil;
        EXPECT_TRUE(rows(kx::sqlDialect(db).journalGroup(QString::fromUtf8(evil))).isEmpty()) << evil;
        EXPECT_TRUE(rows(kx::sqlDialect(db).accountByAnyName(QString::fromUtf8(evil))).isEmpty()) << evil;
    }
    EXPECT_EQ(count("kxAccClass"), 5);
    EXPECT_EQ(count("kxJournal"), 5);
    EXPECT_EQ(rows(kx::sqlDialect(db).journalSubtree(QStringLiteral("01' OR '1'='1"))), QStringList());
}

TEST_P(DataLayer, ContextAnswersFromTheChartOfAccounts)
{
    seed(db);
    kx::SqlAccContext acc(testDb->open());
    EXPECT_EQ(acc.GetAccName(1003), QStringLiteral("工商银行"));
    EXPECT_EQ(acc.GetAccCode(1003), QStringLiteral("100201"));
    EXPECT_EQ(acc.GetAccName(424242), QString());
    // Codes are tried before names, names before entry codes.
    EXPECT_EQ(acc.LookupAccID(QStringLiteral("1002")), QStringLiteral("1002"));
    EXPECT_EQ(acc.LookupAccID(QStringLiteral("1001")), QStringLiteral("1001"));
    EXPECT_EQ(acc.LookupAccID(QStringLiteral("gsyh")), QStringLiteral("1003"));
    EXPECT_EQ(acc.LookupAccID(QStringLiteral("库存现金")), QStringLiteral("1001"));
    EXPECT_EQ(acc.LookupAccID(QStringLiteral("  ")), QStringLiteral("0"));

    kx::AccInfo info;
    ASSERT_TRUE(acc.GetAccInfo(1003, info));
    EXPECT_EQ(info.fullName, QStringLiteral("银行存款\\工商银行"));
    EXPECT_EQ(info.direction, QStringLiteral("借"));
    EXPECT_TRUE(info.isDetail);
    ASSERT_TRUE(acc.GetAccInfo(1002, info));
    EXPECT_FALSE(info.isDetail);
    EXPECT_FALSE(acc.GetAccInfo(0, info));

    QSignalSpy noticed(&acc, &kx::SqlAccContext::saveNoticed);
    acc.SaveNotice(QStringLiteral("1|All|JournalRec|3||"));
    EXPECT_EQ(acc.lastSaveNotice(), QStringLiteral("1|All|JournalRec|3||"));
    ASSERT_EQ(noticed.count(), 1);
    acc.setCurrentMonth(QDate(2026, 2, 10));
    EXPECT_EQ(acc.PeriodEnd(), QDate(2026, 2, 28));
    EXPECT_EQ(acc.CurPeriod(), QStringLiteral("202602"));
    EXPECT_EQ(acc.GetPeriodDate(QDate(2024, 2, 3)), QDate(2024, 2, 29));
}

TEST_P(DataLayer, TransactionsRollBackUnlessCommitted)
{
    const SqlStatement insert{QStringLiteral("INSERT INTO kxJournal (AssistCode, AssistName) VALUES (?,?)"),
                              {QStringLiteral("09"), QStringLiteral("临时")}};
    {
        kx::Transaction tx(db);
        ASSERT_TRUE(tx.ok()) << tx.error().toStdString();
        ASSERT_TRUE(kx::sqlRun(db, insert).ok());
        EXPECT_FALSE(kx::sqlRun(db, {QStringLiteral("INSERT INTO kxNoSuchTable VALUES (1)"), {}}).ok());
    }
    EXPECT_EQ(count("kxJournal"), 0) << "the good row went with the bad one";
    {
        kx::Transaction tx(db);
        ASSERT_TRUE(kx::sqlRun(db, insert).ok());
        ASSERT_TRUE(tx.commit().ok());
        EXPECT_FALSE(tx.commit().ok()) << "a transaction commits once";
    }
    EXPECT_EQ(count("kxJournal"), 1);
}

// A database is handed on by moving it: the new owner has the connection,
// the one moved from is a closed database whose every call fails with a reason.
TEST_P(DataLayer, AMovedDatabaseTakesTheConnectionAndLeavesAClosedOne)
{
    seed(db);
    const SqlStatement books{QStringLiteral("Select count(*) From kxJournal"), {}};
    const QString url = db.url();
    const Database::Engine engine = db.engine();
    Database owner(std::move(db));
    EXPECT_TRUE(owner.isOpen());
    EXPECT_EQ(owner.engine(), engine);
    EXPECT_EQ(owner.url(), url);
    EXPECT_EQ(kx::sqlScalar(owner, books).value().toInt(), 5);

    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(db.engine(), Database::NoEngine);
    EXPECT_TRUE(db.url().isEmpty());
    EXPECT_FALSE(db.handle().isValid());
    const kx::Result<QVariant> none = kx::sqlScalar(db, books);
    ASSERT_FALSE(none.ok());
    EXPECT_FALSE(none.error().isEmpty());
    EXPECT_FALSE(kx::ensureConnected(db).ok());

    // Assigning over an open database closes and drops its connection first.
    Database other = testDb->open();
    ASSERT_TRUE(other.isOpen()) << other.lastError().toStdString();
    const QString dropped = other.handle().connectionName();
    other = std::move(owner);
    EXPECT_FALSE(QSqlDatabase::contains(dropped));
    EXPECT_EQ(kx::sqlScalar(other, books).value().toInt(), 5);
    EXPECT_FALSE(owner.isOpen());
    EXPECT_TRUE(kx::ensureConnected(other).ok());
}

INSTANTIATE_TEST_SUITE_P(Engines, DataLayer, ::testing::Values(Engine::Sqlite, Engine::Postgres),
                         [](const auto &info) { return kxtest::engineName(info.param); });

// Opening says clearly what is wrong, and never shows a password.
TEST(DataLayerOpening, ErrorsNameTheProblemButNeverThePassword)
{
    const QString secret = QStringLiteral("S3cretPw");
    for (const QString &url : {QStringLiteral("postgresql://kx:S3cretPw@127.0.0.1:1/journal"),
                               QStringLiteral("postgresql://kx:S3cretPw@/journal"),
                               QStringLiteral("postgresql://kx:S3cretPw@127.0.0.1:1/journal?schema=bad-name"),
                               QStringLiteral("mysql://kx:S3cretPw@host/journal")}) {
        const kx::Database db = kx::Database::open(url);
        EXPECT_FALSE(db.isOpen()) << url.toStdString();
        EXPECT_FALSE(db.lastError().isEmpty());
        EXPECT_FALSE(db.lastError().contains(secret)) << db.lastError().toStdString();
    }

    // A schema that does not exist fails at open, not at the first statement.
    const QString base = kxtest::postgresUrl();
    const kx::Database missing = kx::Database::open(base + QStringLiteral("?schema=no_such_schema_here"));
    EXPECT_FALSE(missing.isOpen());
    EXPECT_TRUE(missing.lastError().contains(QStringLiteral("no_such_schema_here"))) << missing.lastError().toStdString();
}

// Every address the library or a host shows goes through one function that
// masks the password, however the address is written.
TEST(DataLayerOpening, ShownUrlsMaskThePasswordAndKeepTheRest)
{
    using kx::Database;
    EXPECT_EQ(Database::shownUrl(QStringLiteral("postgresql://kx:S3cretPw@db.example:5433/journal?schema=acc")),
              QStringLiteral("postgresql://kx:***@db.example:5433/journal?schema=acc"));
    EXPECT_EQ(Database::shownUrl(QStringLiteral("postgres://kx:p@ss/w:rd@127.0.0.1/journal")),
              QStringLiteral("postgres://kx:***@127.0.0.1/journal"));
    EXPECT_EQ(Database::shownUrl(QStringLiteral("postgresql://kx@127.0.0.1/journal?password=S3cretPw&schema=a")),
              QStringLiteral("postgresql://kx@127.0.0.1/journal?password=***&schema=a"));
    EXPECT_EQ(Database::shownUrl(QStringLiteral("odbc:DSN=books;UID=kx;PWD=S3cretPw;")),
              QStringLiteral("odbc:DSN=books;UID=kx;PWD=***;"));
    EXPECT_EQ(Database::shownUrl(QStringLiteral("odbc:Driver={x};Password={S3c;retPw}")),
              QStringLiteral("odbc:Driver={x};Password=***"));
    // Nothing to hide: shown as given.
    for (const QString &plain : {QStringLiteral("sqlite:/home/kx/账套.db"), QStringLiteral("sqlite::memory:"),
                                 QStringLiteral("postgresql://kx@127.0.0.1:5432/journal"),
                                 QStringLiteral("postgresql://127.0.0.1/journal")})
        EXPECT_EQ(Database::shownUrl(plain), plain);
}

// The server's reason and the step that failed read as written, in Chinese.
TEST(DataLayerOpening, PostgresWriteErrorsReadAsWritten)
{
    kxtest::TestDatabase test(Engine::Postgres);
    kx::Database db = test.open();  // no tables and an empty record: the server refuses
    const kx::Transaction transaction(db);  // as a save writes
    kx::PgRecordWriter writer(db);
    std::vector<kx::RecordValues> rows(1);
    rows[0].gridRow = 1;
    const kx::Result<QHash<int, int>> written = writer.write(rows);
    ASSERT_FALSE(written.ok());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^数据库操作失败（(复制|写入)）：ERROR: ")).match(written.error()).hasMatch())
        << qPrintable(written.error());
}
