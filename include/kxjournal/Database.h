#pragma once

#include "kxjournal/kxjournal_export.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>

namespace kx {

class DatabasePrivate;

/// An open connection to the accounting database.
///
/// Opened from a URL: "sqlite:PATH" (the embedded default; "sqlite::memory:"
/// for a database in memory), "postgresql://USER[:PASSWORD]@HOST:PORT/DBNAME"
/// (with "?schema=NAME" to work in a schema other than public),
/// or "odbc:CONNECTION-STRING". Which SQL dialect the library writes its
/// statements in follows from the connection and is the library's own
/// business; handle() gives the Qt connection for anything else a host needs.
///
/// A Database is moved, never copied; a moved-from Database is a closed one.
class KXJOURNAL_EXPORT Database
{
public:
    /// Which engine is behind the connection.
    enum Engine { NoEngine, SqliteEngine, PostgresEngine, OdbcEngine };

    /// A database that is not open.
    Database();
    ~Database();
    /// Takes the connection of \a other over; \a other is closed afterwards.
    Database(Database &&other) noexcept;
    /// Closes this connection and takes the one of \a other over; \a other is closed afterwards.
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
    bool isReadOnly() const;
    /// Why the last open or statement failed (empty when it did not).
    QString lastError() const;
    /// The Qt connection (for what this class does not wrap).
    QSqlDatabase handle() const;
    /// The connection text the dialect rule reads: for ODBC, the ODBC
    /// connection string; otherwise the URL.
    QString ConnectionString() const;
    /// The URL this database was opened from.
    QString url() const;
    /// The engine behind the connection.
    Engine engine() const;

    /// Closes the connection.
    void close();

private:
    friend class DatabasePrivate;
    std::unique_ptr<DatabasePrivate> const d;
};

} // namespace kx
