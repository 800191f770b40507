#pragma once

#include "kxjournal/Result.h"
#include "kxjournal/SqlDialect.h"
#include "kxjournal/SqlStatement.h"
#include "kxjournal/kxjournal_export.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <memory>

struct pg_conn;

namespace kx {

/// An open connection to the accounting database, with the dialect its
/// statements are written in.
///
/// Opened from a URL: "sqlite:PATH" (the embedded default; "sqlite::memory:"
/// for a database in memory), "postgresql://USER[:PASSWORD]@HOST:PORT/DBNAME"
/// (with "?schema=NAME" to work in a schema other than public),
/// or "odbc:CONNECTION-STRING". Statements carry their values apart from the
/// text (SqlStatement); the library never splices a value into SQL. On
/// PostgreSQL run(), scalar(), firstRowField() and the record reads and
/// writes hand values to libpq as parameters; exec(), which gives back a
/// QSqlQuery, goes through Qt's driver, which escapes bound values into its
/// own statement text, so the library calls it there only with statements
/// that carry no bound values (typed integers written into the text).
class KXJOURNAL_EXPORT Database
{
public:
    /// Which engine is behind the connection.
    enum Engine { NoEngine, SqliteEngine, PostgresEngine, OdbcEngine };

    /// A database that is not open.
    Database();
    ~Database();
    Database(Database &&other) noexcept;
    Database &operator=(Database &&other) noexcept;
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    /// Opens \a url. On failure isOpen() is false and lastError() says why.
    static Database open(const QString &url);
    /// \a url as it may be shown to anyone (a message, a title, a log): the
    /// password of "scheme://user:PASSWORD@host", of a "password=" query item
    /// and of an ODBC "PWD=" or "Password=" item becomes "***"; the rest is
    /// shown as given. Every message that names a connection goes through it.
    static QString shownUrl(const QString &url);

    /// True when the connection is open.
    bool isOpen() const;
    /// True when the database can only be read (a SQLite file nobody may
    /// write): loads work, saves are refused.
    bool isReadOnly() const { return m_readOnly; }
    /// Why the last open or statement failed (empty when it did not).
    QString lastError() const { return m_lastError; }
    /// The Qt connection (for what this class does not wrap).
    QSqlDatabase handle() const { return m_db; }
    /// The connection text the dialect rule reads: for ODBC, the ODBC
    /// connection string; otherwise the URL.
    QString ConnectionString() const { return m_connectionString; }
    /// The URL this database was opened from.
    QString url() const { return m_url; }
    /// The engine behind the connection.
    Engine engine() const { return m_engine; }
    /// The dialect statements for this database are written in.
    const SqlDialect &dialect() const { return *m_dialect; }

    /// Prepares and runs \a statement; the query is positioned before its
    /// first row. Reads forward only unless \a forwardOnly is false.
    Result<QSqlQuery> exec(const SqlStatement &statement, bool forwardOnly = true) const;
    /// Runs \a statement and returns its first column of its first row
    /// (an invalid QVariant when there is no row).
    Result<QVariant> scalar(const SqlStatement &statement) const;
    /// Runs \a statement and returns field \a field of its first row: the
    /// field of exactly that name, else one that differs only in case (some
    /// engines fold names). Invalid when there is no row or no such field.
    Result<QVariant> firstRowField(const SqlStatement &statement, const QString &field) const;
    /// Runs a statement whose rows are not needed.
    Result<void> run(const SqlStatement &statement) const;

    /// Checks the connection and opens it again when the server dropped it
    /// (a restart, a network break); fails, saying why, when it stays lost.
    Result<void> ensureConnected();
    /// Closes the connection.
    void close();

private:
    bool applySessionSettings();

    QSqlDatabase m_db;
    std::unique_ptr<SqlDialect> m_dialect;
    QString m_url;
    QString m_connectionString;
    Result<QVariant> pgFirstRowField(pg_conn *conn, const SqlStatement &statement, const QString &field) const;

    QString m_schema;
    bool m_readOnly = false;
    mutable QString m_lastError;
    Engine m_engine = NoEngine;
};

} // namespace kx
