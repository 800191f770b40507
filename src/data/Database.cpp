#include "kxjournal/Database.h"

#include "data/PgRowReader.h"
#include "grid/CellArray.h"

#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>
#include <sqlite3.h>

namespace kx {

namespace {

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("kxjournal-%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

QString errorText(const QSqlError &e)
{
    QString t = e.text().trimmed();
    return t.isEmpty() ? QStringLiteral("未知的数据库错误") : t;
}

} // namespace

Database::Database() : m_dialect(SqlDialect::create(SqlDialect::Sqlite)) {}

Database::~Database()
{
    close();
}

Database::Database(Database &&other) noexcept
    : m_db(std::move(other.m_db)), m_dialect(std::move(other.m_dialect)), m_url(std::move(other.m_url)),
      m_connectionString(std::move(other.m_connectionString)), m_schema(std::move(other.m_schema)),
      m_readOnly(other.m_readOnly), m_lastError(std::move(other.m_lastError)), m_engine(other.m_engine)
{
    other.m_db = QSqlDatabase();
    other.m_dialect = SqlDialect::create(SqlDialect::Sqlite);
    other.m_engine = NoEngine;
}

Database &Database::operator=(Database &&other) noexcept
{
    if (this != &other) {
        close();
        m_db = std::move(other.m_db);
        m_dialect = std::move(other.m_dialect);
        m_url = std::move(other.m_url);
        m_connectionString = std::move(other.m_connectionString);
        m_schema = std::move(other.m_schema);
        m_readOnly = other.m_readOnly;
        m_lastError = std::move(other.m_lastError);
        m_engine = other.m_engine;
        other.m_db = QSqlDatabase();
        other.m_dialect = SqlDialect::create(SqlDialect::Sqlite);
        other.m_engine = NoEngine;
    }
    return *this;
}

QString Database::shownUrl(const QString &url)
{
    QString out = url;
    // "scheme://user:password@host…": the user part ends at the last "@"
    // before the query (a password may hold "@" or "/").
    const qsizetype scheme = out.indexOf(QLatin1String("://"));
    if (scheme > 0) {
        const qsizetype start = scheme + 3;
        qsizetype end = out.indexOf(QLatin1Char('?'), start);
        const qsizetype hash = out.indexOf(QLatin1Char('#'), start);
        if (end < 0 || (hash >= 0 && hash < end))
            end = hash;
        const qsizetype at = out.lastIndexOf(QLatin1Char('@'), end < 0 ? -1 : end - 1);
        if (at >= start) {
            const qsizetype colon = out.indexOf(QLatin1Char(':'), start);
            if (colon >= 0 && colon < at)
                out.replace(colon + 1, at - colon - 1, QStringLiteral("***"));
        }
    }
    static const QRegularExpression query(QStringLiteral("([?&]password=)[^&#]*"),
                                          QRegularExpression::CaseInsensitiveOption);
    out.replace(query, QStringLiteral("\\1***"));
    if (out.startsWith(QLatin1String("odbc:"), Qt::CaseInsensitive)) {
        static const QRegularExpression odbc(QStringLiteral("((?:^|;|:)\\s*(?:PWD|Password)\\s*=\\s*)(\\{[^}]*\\}?|[^;]*)"),
                                             QRegularExpression::CaseInsensitiveOption);
        out.replace(odbc, QStringLiteral("\\1***"));
    }
    return out;
}

Database Database::open(const QString &url)
{
    Database db;
    db.m_url = url;
    db.m_connectionString = url;
    const QString name = nextConnectionName();
    if (url.startsWith(QLatin1String("sqlite:"))) {
        db.m_engine = SqliteEngine;
        db.m_dialect = SqlDialect::create(SqlDialect::Sqlite);
        const QString path = url.mid(7);
        if (path.isEmpty()) {
            db.m_lastError = QStringLiteral("没有给出数据库文件：%1").arg(url);
            return db;
        }
        db.m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.m_db.setDatabaseName(path);
        db.m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    } else if (url.startsWith(QLatin1String("postgresql://")) || url.startsWith(QLatin1String("postgres://"))) {
        db.m_engine = PostgresEngine;
        db.m_dialect = SqlDialect::create(SqlDialect::Postgres);
        const QUrl u(url);
        const QString dbName = u.path().mid(1);
        if (!u.isValid() || u.host().isEmpty() || dbName.isEmpty()) {
            db.m_lastError = QStringLiteral("PostgreSQL 连接地址不正确：%1").arg(shownUrl(url));
            return db;
        }
        db.m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.m_db.setHostName(u.host());
        db.m_db.setPort(u.port(5432));
        db.m_db.setDatabaseName(dbName);
        db.m_db.setUserName(u.userName());
        if (!u.password().isEmpty())
            db.m_db.setPassword(u.password());
        db.m_db.setConnectOptions(QStringLiteral("connect_timeout=10"));
        db.m_schema = QUrlQuery(u).queryItemValue(QStringLiteral("schema"));
        static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        if (!db.m_schema.isEmpty() && !identifier.match(db.m_schema).hasMatch()) {
            db.m_lastError = QStringLiteral("模式名“%1”不正确。").arg(db.m_schema);
            return db;
        }
    } else if (url.startsWith(QLatin1String("odbc:"))) {
        db.m_engine = OdbcEngine;
        db.m_connectionString = url.mid(5);
        db.m_dialect = SqlDialect::create(SqlDialect::odbcKind(db.m_connectionString));
        db.m_db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
        db.m_db.setDatabaseName(db.m_connectionString);
    } else {
        db.m_lastError = QStringLiteral("不认识的数据库地址：%1（应以 sqlite:、postgresql:// 或 odbc: 开头）").arg(shownUrl(url));
        return db;
    }
    if (!db.m_db.isValid()) {
        db.m_lastError = QStringLiteral("缺少数据库驱动：%1").arg(errorText(db.m_db.lastError()));
        return db;
    }
    if (!db.m_db.open()) {
        db.m_lastError = QStringLiteral("无法打开数据库：%1").arg(errorText(db.m_db.lastError()));
        return db;
    }
    if (!db.applySessionSettings())
        db.m_db.close();
    return db;
}

bool Database::applySessionSettings()
{
    if (!m_schema.isEmpty()) {
        // A schema that is not there would only show at the first statement
        // as a missing table; said at once instead.
        QSqlQuery exists(m_db);
        exists.prepare(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = lower(?)"));
        exists.addBindValue(m_schema);
        if (!exists.exec() || !exists.next()) {
            m_lastError = QStringLiteral("数据库里没有模式“%1”。").arg(m_schema);
            m_db.close();
            return false;
        }
        // A checked identifier: names cannot be bound as values.
        QSqlQuery path(m_db);
        if (!path.exec(QStringLiteral("SET search_path TO %1").arg(m_schema))) {
            m_lastError = QStringLiteral("无法选用模式“%1”：%2").arg(m_schema, errorText(path.lastError()));
            m_db.close();
            return false;
        }
    }
    if (m_engine == SqliteEngine) {
        // SQLite falls back to reading a file it may not write; such a file
        // is left exactly as it is (no change of journal mode either).
        const QVariant h = m_db.driver()->handle();
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
            m_readOnly = sqlite3_db_readonly(*static_cast<sqlite3 *const *>(h.constData()), "main") == 1;
        if (m_readOnly)
            return true;
        QSqlQuery pragma(m_db);
        // A journal written by one program and read by others: WAL keeps
        // readers going while a save is under way.
        pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    }
    return true;
}

Result<void> Database::ensureConnected()
{
    if (!m_db.isValid())
        return Error(m_lastError.isEmpty() ? QStringLiteral("数据库没有打开。") : m_lastError);
    if (m_db.isOpen()) {
        QSqlQuery probe(m_db);
        if (probe.exec(QStringLiteral("Select 1")))
            return {};
        m_db.close();
    }
    if (!m_db.open()) {
        m_lastError = QStringLiteral("无法连接数据库：%1").arg(errorText(m_db.lastError()));
        return Error(m_lastError);
    }
    if (!applySessionSettings())
        return Error(m_lastError);
    return {};
}

bool Database::isOpen() const
{
    return m_db.isValid() && m_db.isOpen();
}

Result<QSqlQuery> Database::exec(const SqlStatement &statement, bool forwardOnly) const
{
    if (!isOpen()) {
        m_lastError = m_lastError.isEmpty() ? QStringLiteral("数据库没有打开。") : m_lastError;
        return Error(m_lastError);
    }
    QSqlQuery q(m_db);
    q.setForwardOnly(forwardOnly);
    // Amounts are fixed-point; numbers come back as text so no digit is lost.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    bool ok = false;
    if (statement.binds.isEmpty()) {
        ok = q.exec(statement.text);
    } else if (q.prepare(statement.text)) {
        for (const QVariant &v : statement.binds)
            q.addBindValue(v);
        ok = q.exec();
    }
    if (!ok) {
        m_lastError = QStringLiteral("数据库操作失败：%1").arg(errorText(q.lastError()));
        return Error(m_lastError);
    }
    m_lastError.clear();
    return Result<QSqlQuery>(std::move(q));
}

Result<QVariant> Database::scalar(const SqlStatement &statement) const
{
    // On PostgreSQL values go as libpq parameters, never into the text.
    if (pg_conn *conn = PgRowReader::connectionOf(*this))
        return pgFirstRowField(conn, statement, QString());
    Result<QSqlQuery> r = exec(statement);
    if (!r.ok())
        return Error(r.error());
    QSqlQuery q = r.takeValue();
    return q.next() ? q.value(0) : QVariant();
}

Result<QVariant> Database::pgFirstRowField(pg_conn *conn, const SqlStatement &statement, const QString &field) const
{
    Result<FetchedRows> rows = PgRowReader::read(conn, statement, {}, 1, 0);
    if (!rows.ok()) {
        m_lastError = rows.error();
        return Error(m_lastError);
    }
    const FetchedRows &got = rows.value();
    // The exact name first, then any case (the server folds unquoted names).
    qsizetype col = field.isEmpty() ? 0 : got.fieldNames.indexOf(field);
    for (qsizetype i = 0; col < 0 && i < got.fieldNames.size(); ++i)
        if (got.fieldNames.at(i).compare(field, Qt::CaseInsensitive) == 0)
            col = i;
    if (col < 0 || got.cells.rows() == 0 || col >= got.cells.cols() || got.cells.text(0, int(col)).isEmpty())
        return QVariant();
    return QVariant(got.cells.text(0, int(col)));
}

Result<QVariant> Database::firstRowField(const SqlStatement &statement, const QString &field) const
{
    if (pg_conn *conn = PgRowReader::connectionOf(*this))
        return pgFirstRowField(conn, statement, field);
    Result<QSqlQuery> r = exec(statement);
    if (!r.ok())
        return Error(r.error());
    QSqlQuery q = r.takeValue();
    if (!q.next())
        return QVariant();
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        if (rec.fieldName(i) == field)
            return q.value(i);
    for (int i = 0; i < rec.count(); ++i)
        if (rec.fieldName(i).compare(field, Qt::CaseInsensitive) == 0)
            return q.value(i);
    return QVariant();
}

Result<void> Database::run(const SqlStatement &statement) const
{
    if (pg_conn *conn = PgRowReader::connectionOf(*this)) {
        const Result<void> done = PgRowReader::run(conn, statement);
        if (!done.ok())
            m_lastError = done.error();
        return done;
    }
    Result<QSqlQuery> r = exec(statement);
    if (!r.ok())
        return Error(r.error());
    return {};
}

void Database::close()
{
    if (!m_db.isValid())
        return;
    const QString name = m_db.connectionName();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

} // namespace kx
