#include "kxjournal/Database.h"

#include "data/PgRowReader.h"
#include "grid/CellArray.h"
#include "data/DatabasePrivate.h"
#include "data/SqlAccess.h"

#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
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

} // namespace

DatabasePrivate::DatabasePrivate() : m_dialect(SqlDialect::create(SqlDialect::Sqlite)) {}

QString DatabasePrivate::errorText(const QSqlError &e)
{
    QString t = e.text().trimmed();
    return t.isEmpty() ? QStringLiteral("未知的数据库错误") : t;
}

Database::Database() : d(std::make_unique<DatabasePrivate>()) {}

Database::~Database()
{
    close();
}

Database::Database(Database &&other) noexcept : d(std::make_unique<DatabasePrivate>(std::move(*other.d)))
{
    // The connection now belongs to this one; the other is a closed database.
    *other.d = DatabasePrivate();
}

Database &Database::operator=(Database &&other) noexcept
{
    if (this != &other) {
        close();
        *d = std::move(*other.d);
        *other.d = DatabasePrivate();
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
    db.d->m_url = url;
    db.d->m_connectionString = url;
    const QString name = nextConnectionName();
    if (url.startsWith(QLatin1String("sqlite:"))) {
        db.d->m_engine = SqliteEngine;
        db.d->m_dialect = SqlDialect::create(SqlDialect::Sqlite);
        const QString path = url.mid(7);
        if (path.isEmpty()) {
            db.d->m_lastError = QStringLiteral("没有给出数据库文件：%1").arg(url);
            return db;
        }
        db.d->m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.d->m_db.setDatabaseName(path);
        db.d->m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    } else if (url.startsWith(QLatin1String("postgresql://")) || url.startsWith(QLatin1String("postgres://"))) {
        db.d->m_engine = PostgresEngine;
        db.d->m_dialect = SqlDialect::create(SqlDialect::Postgres);
        const QUrl u(url);
        const QString dbName = u.path().mid(1);
        if (!u.isValid() || u.host().isEmpty() || dbName.isEmpty()) {
            db.d->m_lastError = QStringLiteral("PostgreSQL 连接地址不正确：%1").arg(shownUrl(url));
            return db;
        }
        db.d->m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.d->m_db.setHostName(u.host());
        db.d->m_db.setPort(u.port(5432));
        db.d->m_db.setDatabaseName(dbName);
        db.d->m_db.setUserName(u.userName());
        if (!u.password().isEmpty())
            db.d->m_db.setPassword(u.password());
        db.d->m_db.setConnectOptions(QStringLiteral("connect_timeout=10"));
        db.d->m_schema = QUrlQuery(u).queryItemValue(QStringLiteral("schema"));
        static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        if (!db.d->m_schema.isEmpty() && !identifier.match(db.d->m_schema).hasMatch()) {
            db.d->m_lastError = QStringLiteral("模式名“%1”不正确。").arg(db.d->m_schema);
            return db;
        }
    } else if (url.startsWith(QLatin1String("odbc:"))) {
        db.d->m_engine = OdbcEngine;
        db.d->m_connectionString = url.mid(5);
        db.d->m_dialect = SqlDialect::create(SqlDialect::odbcKind(db.d->m_connectionString));
        db.d->m_db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
        db.d->m_db.setDatabaseName(db.d->m_connectionString);
    } else {
        db.d->m_lastError = QStringLiteral("不认识的数据库地址：%1（应以 sqlite:、postgresql:// 或 odbc: 开头）").arg(shownUrl(url));
        return db;
    }
    if (!db.d->m_db.isValid()) {
        db.d->m_lastError = QStringLiteral("缺少数据库驱动：%1").arg(DatabasePrivate::errorText(db.d->m_db.lastError()));
        return db;
    }
    if (!db.d->m_db.open()) {
        db.d->m_lastError = QStringLiteral("无法打开数据库：%1").arg(DatabasePrivate::errorText(db.d->m_db.lastError()));
        return db;
    }
    if (!db.d->applySessionSettings())
        db.d->m_db.close();
    return db;
}

bool DatabasePrivate::applySessionSettings()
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
            m_lastError = QStringLiteral("无法选用模式“%1”：%2").arg(m_schema, DatabasePrivate::errorText(path.lastError()));
            m_db.close();
            return false;
        }
    }
    if (m_engine == Database::SqliteEngine) {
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

Result<void> ensureConnected(Database &db)
{
    DatabasePrivate &d = DatabasePrivate::get(db);
    if (!d.m_db.isValid())
        return Error(d.m_lastError.isEmpty() ? QStringLiteral("数据库没有打开。") : d.m_lastError);
    if (d.m_db.isOpen()) {
        QSqlQuery probe(d.m_db);
        if (probe.exec(QStringLiteral("Select 1")))
            return {};
        d.m_db.close();
    }
    if (!d.m_db.open()) {
        d.m_lastError = QStringLiteral("无法连接数据库：%1").arg(DatabasePrivate::errorText(d.m_db.lastError()));
        return Error(d.m_lastError);
    }
    if (!d.applySessionSettings())
        return Error(d.m_lastError);
    return {};
}

bool Database::isOpen() const
{
    return d->m_db.isValid() && d->m_db.isOpen();
}

bool Database::isReadOnly() const
{
    return d->m_readOnly;
}

QString Database::lastError() const
{
    return d->m_lastError;
}

QSqlDatabase Database::handle() const
{
    return d->m_db;
}

QString Database::ConnectionString() const
{
    return d->m_connectionString;
}

QString Database::url() const
{
    return d->m_url;
}

Database::Engine Database::engine() const
{
    return d->m_engine;
}

void Database::close()
{
    if (!d->m_db.isValid())
        return;
    const QString name = d->m_db.connectionName();
    d->m_db.close();
    d->m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

} // namespace kx
