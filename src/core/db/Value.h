#pragma once

#include "core/Money.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace lumiro::db {

// One value going into or coming out of a statement. Storage conventions:
// booleans are 1/0, money is whole ten-thousandths, dates are ISO text.
class Value {
public:
    using Storage = std::variant<std::monostate, std::int64_t, double, QString, QByteArray>;

    Value() = default;
    Value(std::nullptr_t) {}
    Value(std::nullopt_t) {}
    Value(bool b) : v_(std::int64_t(b ? 1 : 0)) {}
    Value(int i) : v_(std::int64_t(i)) {}
    Value(unsigned int i) : v_(std::int64_t(i)) {}
    Value(long i) : v_(std::int64_t(i)) {}
    Value(long long i) : v_(std::int64_t(i)) {}
    Value(double d) : v_(d) {}
    Value(const QString& s) : v_(s) {}
    Value(QString&& s) : v_(std::move(s)) {}
    Value(const char* utf8) : v_(QString::fromUtf8(utf8)) {}
    Value(QLatin1StringView s) : v_(QString(s)) {}
    Value(const QByteArray& blob) : v_(blob) {}
    Value(Money m) : v_(m.raw()) {}
    Value(const QDate& d);          // invalid date is Null
    Value(const QDateTime& dt);     // invalid is Null
    template <typename T>
    Value(const std::optional<T>& o) { if (o) *this = Value(*o); }

    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    bool isInteger() const { return std::holds_alternative<std::int64_t>(v_); }
    bool isReal() const { return std::holds_alternative<double>(v_); }
    bool isText() const { return std::holds_alternative<QString>(v_); }
    bool isBlob() const { return std::holds_alternative<QByteArray>(v_); }
    const Storage& storage() const { return v_; }

    // Conversions read Null as the empty value of the type.
    std::int64_t toInt() const;
    double toReal() const;
    QString toText() const;
    QByteArray toBlob() const;
    bool toBool() const;
    Money toMoney() const;           // from stored ten-thousandths
    QDate toDate() const;            // from ISO text
    QDateTime toDateTime() const;

    bool operator==(const Value& o) const { return v_ == o.v_; }

private:
    Storage v_;
};

using Params = std::vector<Value>;

// A row read by column name (names compare without regard to case).
class Row {
public:
    Row() = default;
    Row(std::shared_ptr<const std::vector<QString>> columns, std::vector<Value> values)
        : columns_(std::move(columns)), values_(std::move(values)) {}

    int size() const { return int(values_.size()); }
    const QString& columnName(int i) const { return (*columns_)[std::size_t(i)]; }
    const Value& at(int i) const { return values_[std::size_t(i)]; }
    bool hasColumn(QStringView name) const { return indexOf(name) >= 0; }
    // Throws std::out_of_range when the column is not in the row.
    const Value& operator[](QStringView name) const;

    bool isNull(QStringView name) const { return (*this)[name].isNull(); }
    QString text(QStringView name) const { return (*this)[name].toText(); }
    std::int64_t integer(QStringView name) const { return (*this)[name].toInt(); }
    bool boolean(QStringView name) const { return (*this)[name].toBool(); }
    Money money(QStringView name) const { return (*this)[name].toMoney(); }
    QDate date(QStringView name) const { return (*this)[name].toDate(); }
    QDateTime dateTime(QStringView name) const { return (*this)[name].toDateTime(); }
    double real(QStringView name) const { return (*this)[name].toReal(); }

private:
    int indexOf(QStringView name) const;
    std::shared_ptr<const std::vector<QString>> columns_;
    std::vector<Value> values_;
};

} // namespace lumiro::db
