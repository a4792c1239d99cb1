#pragma once

#include "receivables/ReceivingSelection.h"

#include "core/Money.h"
#include "core/db/Database.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <vector>

// What is irregular with the fractions of a receipt: litigation, minutes
// still to sign and individual insurance that falls short, built as the text
// of the irregularities window ("frmRecibContenc"), and the litigation
// message of the fraction chosen.
namespace lumiro::receivables {

// The settings row's switches of the three kinds.
struct AlertasIrregularidades {
    bool contencioso = false;
    bool actas = false;
    bool seguro = false; // the four insurance sections
};

// A fraction as the sections read it.
struct FraccaoExaminada {
    QString condominio;
    QString fraccao;
    QDate dtInicioContenc;   // invalid: not in litigation
    QString estadoContenc;   // the litigation state's name; empty when none or gone
    std::int64_t nActas = 0;
    bool pagaSegColect = false;
    QDate dtApresentSeg;
    QDate dtExpiracao;
    Money capitalObrigat;
    Money capitalIndivid;
};

// The fractions the choice concerns: per fraction the fraction chosen; per
// payer those the payer owns or rents, in the condominium chosen or in every
// one (no payer: none). By condominium and fraction.
std::vector<FraccaoExaminada> fraccoesExaminadas(db::Database& db, const EscolhaRecebimento& escolha);

// The irregularities text: a block per section with fractions, in the order
// litigation, minutes, capital below the mandatory one, no validity date,
// expired, no proof; each a heading, a dash line, the column titles and a
// row per fraction (the condominium code right-aligned to 4), TAB between
// columns, CR LF between lines, two more after the block. A fraction covered
// by the collective insurance is in no insurance section; an insurance valid
// until today has expired. Empty when nothing is irregular.
QString textoIrregularidades(const std::vector<FraccaoExaminada>& fraccoes, const AlertasIrregularidades& alertas,
                             const QDate& hoje, int languageOffset);

// The litigation message of one fraction: minutes to sign, litigation date
// and state, each on a line of its own when there is one; empty when there
// is nothing to say.
QString mensagemContencioso(const FraccaoExaminada& fraccao, int languageOffset);

} // namespace lumiro::receivables
