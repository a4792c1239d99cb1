#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace lumiro::condominiums {

// A row named in a box: its key and the name shown. Key 0 with a name is a
// typed name not resolved yet; key 0 with no name is none.
struct NamedKey {
    std::int64_t key = 0;
    QString name;
    bool operator==(const NamedKey&) const = default;
};

// The quotas of a fraction, in the order of their rows on the record.
enum class Quota { Orcamento, FundoReserva, Seguro };
inline constexpr int kQuotaCount = 3;
// The owner's shares, in the order of their rows on the record.
enum class Share { Orcamento, FundoReserva, Seguro, Extraordinarias };
inline constexpr int kShareCount = 4;

// How a quota is maintained: the update-mode combo's index.
enum UpdateMode { NoUpdateMode = -1, Automatica = 0, Manual = 1 };
// The insurance type combo's index.
enum InsuranceType { Colectivo = 0, Individual = 1 };

// The fraction record as its boxes hold it: texts as shown (masked boxes
// with their "_"), combo indexes and the rows named in the name boxes. The
// window copies its controls into this and back.
struct FractionForm {
    QString codigo;
    QString nome;
    NamedKey zona;
    NamedKey proprietario;
    NamedKey inquilino;

    QString permilagem = QStringLiteral("0");
    QString permilagemAux1 = QStringLiteral("0");
    QString permilagemAux2 = QStringLiteral("0");
    QString area;
    QString nVotos = QStringLiteral("___");       // "###"
    QString nActas = QStringLiteral("_");         // "#"

    std::array<QString, kQuotaCount> quota{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    std::array<int, kQuotaCount> actualizacao{Automatica, Automatica, Automatica};
    std::array<QString, kShareCount> propShare{QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("100"),
                                               QStringLiteral("100")};
    std::array<QString, kShareCount> inqShare{QStringLiteral("0__"), QStringLiteral("0__"), QStringLiteral("0__"),
                                              QStringLiteral("0__")};

    int seguro = Colectivo;
    QString capObrigat;                           // read-only
    QString capPagar;                             // collective only
    NamedKey companhia;                           // individual only, from here on
    QString nApolice;
    QString capitalIndivid;
    QString premio;
    QString dtExpiracao = QStringLiteral("__-__-____");
    QString dtApresentSeg = QStringLiteral("__-__-____");

    QString dtInicioContenc = QStringLiteral("__-__-____");
    NamedKey estadoContenc;

    QString obs;

    QString& quotaOf(Quota q) { return quota[std::size_t(q)]; }
    const QString& quotaOf(Quota q) const { return quota[std::size_t(q)]; }
    int& updateModeOf(Quota q) { return actualizacao[std::size_t(q)]; }
    int updateModeOf(Quota q) const { return actualizacao[std::size_t(q)]; }
    QString& ownerShare(Share s) { return propShare[std::size_t(s)]; }
    const QString& ownerShare(Share s) const { return propShare[std::size_t(s)]; }
    QString& tenantShare(Share s) { return inqShare[std::size_t(s)]; }
    const QString& tenantShare(Share s) const { return inqShare[std::size_t(s)]; }
    bool operator==(const FractionForm&) const = default;
};

inline const QString kMaskShare = QStringLiteral("###");
inline const QString kMaskVotos = QStringLiteral("###");
inline const QString kMaskActas = QStringLiteral("#");

} // namespace lumiro::condominiums
