#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace lumiro::legacy {

// The column types of the legacy database engine.
enum class LegacyType { Boolean, Byte, Integer, Long, Currency, Single, Double, DateTime, Text, Memo, Binary, Other };

struct SourceColumn {
    QString name;
    LegacyType type = LegacyType::Text;
    int size = 0; // declared width of a text column
};

struct SourceTable {
    QString name;
    std::vector<SourceColumn> columns;
    const SourceColumn* column(const QString& name) const; // without regard to case
};

// One value as the reading library gives it: Null, or its bytes. Texts and
// memos are UTF-8 (the library decodes the file's single-byte code page);
// booleans "1"/"0" (or the legacy engine's "-1" for true); currency the exact
// decimal "-12.3400"; numbers their decimal text; dates and times
// "yyyy-MM-dd HH:mm:ss"; binary columns their bytes.
using RawValue = std::optional<QByteArray>;
using RawRow = std::vector<RawValue>; // one value per column, in column order

// The legacy pair as the importer reads it: the main file ("Lumiro.mdb") and
// the accounts file ("Contas.mdb"), each a list of tables with their columns
// and rows. The library adapter and the tests' fixtures implement it.
class Source {
public:
    enum class File { Main, Accounts };
    virtual ~Source() = default;
    virtual std::vector<SourceTable> tables(File file) = 0;
    // Visits the rows of a table in stored order; the callback returns false
    // to stop.
    virtual void rows(File file, const QString& table, const std::function<bool(const RawRow&)>& onRow) = 0;
};

// Why a legacy pair, or one of its values, cannot be imported; the message
// names what was refused, for the user.
class ImportRefused : public std::runtime_error {
public:
    explicit ImportRefused(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// A refusal's reason followed by "the database was not imported", in the
// language of `languageOffset`.
QString notImported(const QString& why, int languageOffset);

} // namespace lumiro::legacy
