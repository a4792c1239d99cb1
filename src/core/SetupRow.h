/*
 * Wraps the one settings row of TSetup. read loads it with SELECT * and each accessor reads one
 * named column of that loaded copy, so the values are those of the moment read ran. write changes
 * chosen columns in the table without touching any SetupRow already loaded, so a caller that wants
 * the new values calls read again. Accessors return the column through db::Row's text, boolean,
 * integer or money readers. Only automaticPosting and penasPecMes compute a column name before
 * reading it.
 */
#pragma once

#include "core/Money.h"
#include "core/db/Database.h"

#include <utility>
#include <vector>

namespace lumiro {

// The single settings row (TSetup). Read afresh whenever needed, so a saved
// change is seen by the next reader without a restart.
class SetupRow {
public:
    // Throws db::DbError when the row is missing.
    static SetupRow read(db::Database& db);
    // Writes the given columns of the row in one statement. Column names must
    // be columns of TSetup; anything else is refused.
    static void write(db::Database& db, const std::vector<std::pair<QString, db::Value>>& columns);

    // The whole loaded row, for columns that have no accessor of their own.
    const db::Row& row() const { return row_; }

    // Each accessor below reads the column named in its body from row_, spelled as written there.
    QString appVer() const { return row_.text(u"AppVer"); }
    QString moeda() const { return row_.text(u"Moeda"); }
    bool writeLogs() const { return row_.boolean(u"writeLogs"); }

    // Six flags, each read from its own column as a boolean.
    bool confIns() const { return row_.boolean(u"ConfIns"); }
    bool confAlt() const { return row_.boolean(u"ConfAlt"); }
    bool confElim() const { return row_.boolean(u"ConfElim"); }
    bool confImp() const { return row_.boolean(u"ConfImp"); }
    bool confCanc() const { return row_.boolean(u"ConfCanc"); }
    bool confExec() const { return row_.boolean(u"ConfExec"); }

    QString fr() const { return row_.text(u"FR"); }
    Money frPerc() const { return row_.money(u"FRPerc"); }
    // These integer columns are narrowed to int; numeroUltimaAutorizacao and codTexto keep the
    // full std::int64_t.
    int diaEmissao() const { return int(row_.integer(u"DiaEmissao")); }
    int diasVenc() const { return int(row_.integer(u"DiasVenc")); }
    QString nomeDocDeb() const { return row_.text(u"NomeDocDeb"); }
    bool agruparAviso() const { return row_.boolean(u"AgruparAviso"); }
    int nViasAvisos() const { return int(row_.integer(u"NViasAvisos")); }
    int nViasRecibos() const { return int(row_.integer(u"NViasRecibos")); }
    int nViasCreditos() const { return int(row_.integer(u"NViasCreditos")); }
    bool seqDtAviso() const { return row_.boolean(u"SeqDtAviso"); }
    bool seqDtRecibo() const { return row_.boolean(u"SeqDtRecibo"); }
    QString mensOrc() const { return row_.text(u"MensOrc"); }
    QString mensFR() const { return row_.text(u"MensFR"); }
    QString mensSeg() const { return row_.text(u"MensSeg"); }
    bool imprimeValorDebito() const { return row_.boolean(u"IMPRIMEVALORDEBITO"); }

    // Booleans and texts read straight from their columns, with no default of their own.
    bool permiteRecibosNegativos() const { return row_.boolean(u"PermiteRecibosNegativos"); }
    QString descricaoRecibos() const { return row_.text(u"DescricaoRecibos"); }
    QString descricaoReceitas() const { return row_.text(u"DescricaoReceitas"); }

    bool alertaSeguro() const { return row_.boolean(u"AlertaSeguro"); }
    bool alertaContencioso() const { return row_.boolean(u"AlertaContencioso"); }
    bool alertaActas() const { return row_.boolean(u"AlertaActas"); }
    bool penRecAut() const { return row_.boolean(u"PenRecAut"); }
    QString impressora() const { return row_.text(u"Impressora"); }
    bool abrirGaveta() const { return row_.boolean(u"AbrirGaveta"); }

    // Flags read directly; the per-form posting flags go through automaticPosting instead.
    bool contabilisticoBancario() const { return row_.boolean(u"ContabilisticoBancario"); }
    bool actDespMovConf() const { return row_.boolean(u"ActDespMovConf"); }
    // Automatic bank posting by side ("R", "RE" or "D") and payment form
    // ("N", "C", "T", "M", "DD", "O"); CTT goes with "M".
    bool automaticPosting(const QString& side, const QString& paymentForm) const;
    QString entidadeUnicre() const { return row_.text(u"EntidadeUnicre"); }
    // Kept as std::int64_t, the width db::Row::integer returns.
    std::int64_t numeroUltimaAutorizacao() const { return row_.integer(u"NumeroUltimaAutorizacao"); }
    QString subEntidadeCTT() const { return row_.text(u"SubEntidadeCTT"); }
    QString refClienteCTT() const { return row_.text(u"RefClienteCTT"); }

    // The rates are read as Money, the same reader the penalty amounts use.
    Money txJuroMora() const { return row_.money(u"txJuroMora"); }
    Money txJuroComp() const { return row_.money(u"txJuroComp"); }
    QString tipoPenaliz() const { return row_.text(u"TipoPenaliz"); }
    Money penasPecVFixo() const { return row_.money(u"PenasPecVFixo"); }
    Money penasPecAnual() const { return row_.money(u"PenasPecAnual"); }
    // Reads PenasPecMes1 to PenasPecMes12; any other month gives a default Money.
    Money penasPecMes(int month) const; // 1..12
    int nDiasAtraso() const { return int(row_.integer(u"NDiasAtraso")); }
    QString dtPenasEmisVenc() const { return row_.text(u"DtPenasEmisVenc"); }

    QString avisoAgenda() const { return row_.text(u"AvisoAgenda"); }
    QString codGestorAviso() const { return row_.text(u"CodGestorAviso"); }

    QString cabCorresp() const { return row_.text(u"CabCorresp"); }
    bool imprime() const { return row_.boolean(u"Imprime"); }
    QString local() const { return row_.text(u"Local"); }
    QString rodapeDocumentos() const { return row_.text(u"RodapeDocumentos"); }
    bool alinhaLogoEsq() const { return row_.boolean(u"AlinhaLogoEsq"); }
    bool mudaSinal() const { return row_.boolean(u"MudaSinal"); }

    // Also kept at full integer width.
    std::int64_t codTexto() const { return row_.integer(u"CodTexto"); }
    QString ordenacao() const { return row_.text(u"Ordenacao"); }

private:
    // Private, so only read creates a SetupRow and every instance holds a row TSetup actually
    // returned.
    explicit SetupRow(db::Row row) : row_(std::move(row)) {}
    // The loaded copy; a later write changes the table but not this copy.
    db::Row row_;
};

} // namespace lumiro
