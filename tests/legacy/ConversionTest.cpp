// Legacy values as the reading library gives them, turned into the program's columns.
#include "legacy/Conversion.h"

#include <gtest/gtest.h>

using namespace lumiro;
using namespace lumiro::legacy;
using db::schema::Column;
using db::schema::Type;

namespace {

// Every case column is named C and differs only in type and size, so a refusal or a mismatch
// always comes from the type or size under test.
Column column(Type type, int size = 0)
{
    return {QStringLiteral("C"), type, size, false, {}};
}

// Wraps the case text as the bytes the reading library hands over; the absent value is not built
// here but passed as std::nullopt further down.
RawValue raw(const char* bytes)
{
    return QByteArray(bytes);
}

} // namespace

TEST(LegacyConversion, ValuesAsTheLibraryGivesThemBecomeTheColumnsValuesExactly)
{
    // Each case gives a legacy type, its text as the library gives it, the target column and the
    // exact value the conversion must give.
    struct Case {
        LegacyType from;
        const char* text;
        Column to;
        db::Value expected;
    };
    // Money is counted in ten-thousandths, as the cases show: "0.0001" gives raw 1, so
    // "-1234.5600" gives -12345600 and "0.1" gives 1000. Both "1" and "-1" count as true, and a
    // Double "3" is accepted as an integer because it has no fraction.
    const Case cases[] = {
        {LegacyType::Boolean, "1", column(Type::Boolean), db::Value(true)},
        {LegacyType::Boolean, "-1", column(Type::Boolean), db::Value(true)},
        {LegacyType::Boolean, "0", column(Type::Boolean), db::Value(false)},
        {LegacyType::Currency, "-1234.5600", column(Type::Money), db::Value(Money::fromRaw(-12345600))},
        {LegacyType::Currency, "0.0001", column(Type::Money), db::Value(Money::fromRaw(1))},
        // A binary floating point taken at its shortest decimal, not its binary expansion.
        {LegacyType::Double, "0.1", column(Type::Money), db::Value(Money::fromRaw(1000))},
        {LegacyType::Double, "12.345000000000001", column(Type::Money), db::Value(Money::fromRaw(123450))},
        {LegacyType::Single, "0.3", column(Type::Money), db::Value(Money::fromRaw(3000))},
        {LegacyType::Long, "-42", column(Type::Integer), db::Value(-42)},
        {LegacyType::Double, "3", column(Type::Integer), db::Value(3)},
        {LegacyType::Byte, "2", column(Type::Text, 1), db::Value(QStringLiteral("2"))},
        {LegacyType::DateTime, "2019-03-04 00:00:00", column(Type::Date), db::Value(QDate(2019, 3, 4))},
        {LegacyType::DateTime, "1899-12-30 00:00:00", column(Type::Date), db::Value(QDate(1899, 12, 30))},
        {LegacyType::DateTime, "2019-03-04 10:30:05", column(Type::DateTime),
         db::Value(QDateTime(QDate(2019, 3, 4), QTime(10, 30, 5)))},
        // Texts arrive as UTF-8, decoded from the file's code page by the library.
        {LegacyType::Text, "Administra\xc3\xa7\xc3\xa3o", column(Type::Text, 14),
         db::Value(QString::fromUtf8("Administração"))},
        {LegacyType::Text, "", column(Type::Text, 5), db::Value(QString())},
        {LegacyType::Memo, "linha 1\r\nlinha 2", column(Type::Memo), db::Value(QStringLiteral("linha 1\r\nlinha 2"))},
        // An empty legacy text in a number or date column holds no value.
        {LegacyType::Text, "", column(Type::Integer), db::Value()},
    };
    // ASSERT stops at the first case that comes back as a refusal and prints the refusal's text,
    // so later cases are not checked against a wrong type.
    for (const Case& c : cases) {
        const Converted v = convert(c.from, raw(c.text), c.to);
        ASSERT_TRUE(std::holds_alternative<db::Value>(v)) << c.text << ": " << std::get<QString>(v).toStdString();
        EXPECT_EQ(std::get<db::Value>(v), c.expected) << c.text;
    }
    // An absent value becomes an empty value for every column type, Text included; an empty text
    // in a text column instead gives an empty QString, as the cases above show.
    for (Type t : {Type::Text, Type::Integer, Type::Money, Type::Date, Type::Boolean})
        EXPECT_EQ(std::get<db::Value>(convert(LegacyType::Text, std::nullopt, column(t, 5))), db::Value()) << int(t);
}

TEST(LegacyConversion, WhatWouldBeCutOrGuessedIsRefusedWithItsReason)
{
    struct Case {
        LegacyType from;
        const char* text;
        Column to;
        const char* reasonHolds;
    };
    // Only a fragment of each reason is checked. Examples: eleven characters against a size of 10,
    // a fifth decimal place ("12.34567", or "1e-05" at its shortest decimal), a fraction or
    // letters where an integer is wanted, and a time kept in a date-only column.
    const Case cases[] = {
        {LegacyType::Text, "abcdefghijk", column(Type::Text, 10), "11 caracteres"},
        {LegacyType::Currency, "12.34567", column(Type::Money), "quatro casas"},
        {LegacyType::Double, "1e-05", column(Type::Money), "quatro casas"},
        {LegacyType::Currency, "922337203685478", column(Type::Money), "limites"},
        {LegacyType::Double, "3.5", column(Type::Integer), "inteiro"},
        {LegacyType::Text, "12A", column(Type::Integer), "inteiro"},
        {LegacyType::Boolean, "2", column(Type::Boolean), "verdadeiro"},
        {LegacyType::DateTime, "2019-03-04 10:30:00", column(Type::Date), "hora"},
        {LegacyType::DateTime, "04/03/2019", column(Type::Date), "data"},
        {LegacyType::Text, "Ol\xe1", column(Type::Text, 10), "UTF-8"},
        {LegacyType::Binary, "\x01\x02", column(Type::Text, 10), "Binário"},
    };
    for (const Case& c : cases) {
        const Converted v = convert(c.from, raw(c.text), c.to);
        // A refusal arrives as the QString alternative of Converted; a value would mean something
        // was cut or guessed.
        ASSERT_TRUE(std::holds_alternative<QString>(v)) << c.text;
        EXPECT_TRUE(std::get<QString>(v).contains(QString::fromUtf8(c.reasonHolds))) << std::get<QString>(v).toStdString();
    }
}
