#pragma once

#include <QDate>
#include <QString>

#include <vector>

// The direct-debit authorisation file: fixed-width records of 60
// characters (a header, one detail per authorisation, a trailer) separated
// by CR LF, in Latin-1, written to "SDD/Enviado" in the data folder as
// "<yyyymmdd>_<name>.txt". No command of the program produces it yet: the
// builder and the writer are services for the caller that will assemble a
// file from the authorisations and the bank data.
namespace lumiro::banking::sdd {

// The builder's failures (ErroSDD); 0 is none.
enum Erro {
    Nenhum = 0,
    NibInvalido = -3001,              // a NIB longer than 21 characters
    ReferenciaOrdenante = -3002,      // not raised by the builder
    CredorInvalido = -3003,           // a creditor identification not of one to six digits
    SemDetalhes = -3004,              // no detail records
    AdcInvalida = -3005,              // a normalised number not of 11 digits
    ReferenciaMovimento = -3006,      // not raised by the builder
    ReferenciaCabecalho1 = -3007,     // the header's first reference longer than 9 characters
    ReferenciaCabecalho2 = -3008,     // the header's second reference longer than 7 characters
    TipoOperacaoInvalido = -3009,     // an operation without a code letter (2, or outside 0..4)
    CodigoCabecalho = -3010,          // the header code longer than 8 characters
    SequenciaCabecalho = -3011,       // the header number not of one or two digits
    DataCabecalho = -3012,            // the header date is no date of four-digit year
    CaracterInvalido = -3013,         // a field holds a character the file cannot hold
};
// The message of an error code; empty for 0 and unknown codes.
QString descricaoErro(int erro, int languageOffset = 0);

struct DetalheEAN {
    QString nib;             // up to 21 characters
    QString numeroADC;       // the normalised number, 11 digits
    QString referenciaA;     // the reference of operations 0, 1 and 2
    QString referenciaB;     // the reference of operations 3 and 4
};

struct RegistoEAN {
    int tipoOperacao = 0;                // 0 to 4: detail type, reference and code letter
    QString idCredor;                    // creditor identification, up to six digits
    QString codigoCabecalho;             // up to 8 characters
    QDate dataCabecalho;
    QString sequenciaCabecalho;          // up to 2 digits
    QString referenciaCabecalho1;        // up to 9 characters
    QString referenciaCabecalho2;        // up to 7 characters
    std::vector<DetalheEAN> detalhes;
};

struct ResultadoEAN {
    QString texto;           // the file's text; empty on failure
    int erro = Nenhum;
    QString descricao;       // the failure's message
    bool ok() const { return erro == Nenhum; }
};

constexpr int kRecordLength = 60;

// The characters a record may hold: the printable ones of Latin-1 (blank
// included; no control character, so no line break inside a record).
bool caracterDoFicheiro(QChar c);
// Whether a text is records of kRecordLength such characters, separated by
// CR LF (none after the last).
bool registosDoFicheiro(const QString& text);

// ConstruirEAN: the header, the details in order and the trailer, CR LF
// between records (none after the last). A field that does not fit its
// positions, or holds a character the file cannot hold, is refused with its
// error and no text.
ResultadoEAN construirEAN(const RegistoEAN& registo, int languageOffset = 0);

struct FileOutcome {
    bool ok = false;
    QString path;            // the file written
    QString reason;          // why it was not written
};

// The file's name: the day as yyyymmdd, "_", the name and ".txt".
QString nomeFicheiro(const QDate& day, const QString& name);
// Whether a caller's name can be part of the file's name: not empty, no
// path separator, no "..", no control character.
bool nomeAceite(const QString& name);

// GravarFicheiroSDD: writes the text, each character as one Latin-1 byte,
// to "<dataFolder>/SDD/Enviado/<yyyymmdd>_<name>.txt" (the folders created
// owner-only when missing), replacing a file of the same name whole or not
// at all. Refused: a name nomeAceite() refuses, a text that is not records
// of the file (registosDoFicheiro).
FileOutcome gravarFicheiroSDD(const QString& dataFolder, const QString& text, const QString& name, const QDate& day);

} // namespace lumiro::banking::sdd
