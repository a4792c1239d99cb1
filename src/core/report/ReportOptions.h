#pragma once

#include "core/Dates.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace lumiro::report {

// A report number that names the type of its options: report 62 is built
// and shown from a StatementOptions and from nothing else, so a window that
// hands another report's options does not compile. Converts to the plain
// number for the catalogue and for messages.
template <typename Options>
struct ReportNumber {
    int value = 0;
    constexpr operator int() const { return value; }
    friend constexpr bool operator==(ReportNumber, ReportNumber) = default;
};

// The options of a report about one condominium and nothing else.
struct CondominiumReportOptions {
    QString condominio;  // the condominium's code
};

// The options of a report about one assembly of a condominium (the assembly
// sheet 7, the proxy forms 87), which the condominium record asks for by
// number.
struct AssemblyReportOptions {
    QString condominio;        // the condominium's code
    std::int64_t assembleia = 0; // TAssembleia.CodAssembleia
};
inline constexpr ReportNumber<AssemblyReportOptions> kAssemblySheetReport{7};
inline constexpr ReportNumber<AssemblyReportOptions> kProxyFormsReport{87};

// Who asks for a report, and when: the user's language (texts and captions
// of the template), the user's name and the moment it is printed, which the
// page header shows.
struct ReportContext {
    int languageOffset = 0;
    QString userName;
    QDateTime printedAt;
};

// The options of a report as the command line gives them, "name=value"
// pairs, read into the report's options struct: each report lists the
// names it takes with the member each one fills. A value is read by the
// member's type (text; a list as "a,b,c"; a flag as "1"/"0" or
// "true"/"false"; a whole number; a date as dd-mm-yyyy; an optional of
// these), or by a choice of fixed words, or by the report's own reading.
// A name the report does not take, a name given twice or a value that does
// not read is refused (std::invalid_argument), naming it.
template <typename Options>
class OptionFields {
public:
    using Read = std::function<void(Options& options, const QString& value)>;

    template <typename T>
    OptionFields& field(const char* name, T Options::*member)
    {
        fields_.push_back({QString::fromLatin1(name), [member, name](Options& o, const QString& value) {
                               o.*member = parse<T>(QString::fromLatin1(name), value);
                           }});
        return *this;
    }

    // A member of a member (a request's period start), read as field() reads
    // its type.
    template <typename Outer, typename T>
    OptionFields& field(const char* name, Outer Options::*outer, T Outer::*member)
    {
        fields_.push_back({QString::fromLatin1(name), [outer, member, name](Options& o, const QString& value) {
                               (o.*outer).*member = parse<T>(QString::fromLatin1(name), value);
                           }});
        return *this;
    }

    // A member whose value is one of fixed words ("M" or "V").
    template <typename T>
    OptionFields& choice(const char* name, T Options::*member, std::initializer_list<std::pair<const char*, T>> words)
    {
        std::vector<std::pair<QString, T>> known;
        for (const auto& [word, value] : words)
            known.emplace_back(QString::fromLatin1(word), value);
        fields_.push_back({QString::fromLatin1(name), [member, known, name](Options& o, const QString& value) {
                               for (const auto& [word, v] : known)
                                   if (word.compare(value.trimmed(), Qt::CaseInsensitive) == 0) {
                                       o.*member = v;
                                       return;
                                   }
                               refuse(QString::fromLatin1(name), value);
                           }});
        return *this;
    }

    // An option the report reads itself (it throws std::invalid_argument
    // on a value it refuses).
    OptionFields& custom(const char* name, Read read)
    {
        fields_.push_back({QString::fromLatin1(name), std::move(read)});
        return *this;
    }

    QStringList names() const
    {
        QStringList out;
        for (const Field& f : fields_)
            out << f.name;
        return out;
    }

    // `arguments` ("name=value") read over `options`.
    Options read(const QStringList& arguments, Options options = Options()) const
    {
        QStringList seen;
        for (const QString& argument : arguments) {
            const qsizetype equals = argument.indexOf(QLatin1Char('='));
            const QString name = (equals < 0 ? argument : argument.left(equals)).trimmed();
            const Field* field = find(name);
            if (equals < 0 || !field)
                throw std::invalid_argument(
                    QStringLiteral("opção desconhecida \"%1\" (o relatório aceita: %2)")
                        .arg(argument, names().isEmpty() ? QStringLiteral("nenhuma") : names().join(QStringLiteral(", ")))
                        .toStdString());
            if (seen.contains(field->name))
                throw std::invalid_argument(QStringLiteral("opção \"%1\" repetida").arg(field->name).toStdString());
            seen << field->name;
            field->read(options, argument.mid(equals + 1));
        }
        return options;
    }

    // A value read as a member of type T is read (refused naming `name`).
    template <typename T>
    static T parse(const QString& name, const QString& text)
    {
        const QString value = text.trimmed();
        if constexpr (std::is_same_v<T, QString>) {
            return text;
        } else if constexpr (std::is_same_v<T, QStringList>) {
            QStringList items;
            for (const QString& item : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
                if (!item.trimmed().isEmpty())
                    items << item.trimmed();
            return items;
        } else if constexpr (std::is_same_v<T, bool>) {
            if (value == QLatin1String("1") || value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                return true;
            if (value == QLatin1String("0") || value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                return false;
            refuse(name, text);
        } else if constexpr (std::is_integral_v<T>) {
            bool ok = false;
            const qlonglong n = value.toLongLong(&ok);
            if (!ok || n < qlonglong(std::numeric_limits<T>::min()) || n > qlonglong(std::numeric_limits<T>::max()))
                refuse(name, text);
            return T(n);
        } else if constexpr (std::is_same_v<T, QDate>) {
            const std::optional<QDate> d = dates::parse(value);
            if (!d || !d->isValid())
                refuse(name, text);
            return *d;
        } else if constexpr (IsOptional<T>::value) {
            return parse<typename T::value_type>(name, text);
        } else {
            static_assert(sizeof(T) == 0, "no reading for this member type: use choice() or custom()");
        }
    }

    [[noreturn]] static void refuse(const QString& name, const QString& value)
    {
        throw std::invalid_argument(QStringLiteral("valor inválido da opção \"%1\": \"%2\"").arg(name, value).toStdString());
    }

private:
    struct Field {
        QString name;
        Read read;
    };

    const Field* find(const QString& name) const
    {
        for (const Field& f : fields_)
            if (f.name.compare(name, Qt::CaseInsensitive) == 0)
                return &f;
        return nullptr;
    }

    template <typename T>
    struct IsOptional : std::false_type {};
    template <typename T>
    struct IsOptional<std::optional<T>> : std::true_type {};

    std::vector<Field> fields_;
};

} // namespace lumiro::report
