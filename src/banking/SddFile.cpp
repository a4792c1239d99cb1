/*
 * Builds the direct-debit authorisation text and writes it to disk. construirEAN first checks
 * every field of a RegistoEAN for characters the file can hold, then for width. On the first
 * failure it returns the error code and its descricaoErro message; otherwise it returns the
 * header, the details and the trailer. gravarFicheiroSDD is separate from the builder: it accepts
 * any text that registosDoFicheiro reads as 60-character records, with a name nomeAceite allows,
 * and writes it under the data folder.
 */
#include "SddFile.h"

#include "banking/Adc.h"
#include "core/PrivateFiles.h"
#include "core/TextIds.h"
#include "core/Texts.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace lumiro::banking::sdd {

namespace {

// Widths of the NIB, creditor and reference fields inside a detail record.
constexpr int kNib = 21;
constexpr int kCredor = 6;
constexpr int kReferencia = 20;
const QString kCrLf = QStringLiteral("\r\n");

// PreencherEsquerda / PreencherDireita: fill characters before (after) the
// text up to `width`; a text as long or longer is left alone.
QString preencherEsquerda(const QString& text, int width, QChar fill)
{
    // rightJustified is called without truncation, so text longer than width comes back whole;
    // construirEAN checks lengths first so that each record stays at 60 characters.
    return text.rightJustified(width, fill);
}

QString preencherDireita(const QString& text, int width, QChar fill)
{
    return text.leftJustified(width, fill);
}

// The code letter of a detail record; none for operation 2 and unknown
// operations.
QChar letraDeCodigo(int tipoOperacao)
{
    // Operations 0 and 1 share 'T'. A null QChar makes construirEAN fail with
    // TipoOperacaoInvalido.
    switch (tipoOperacao) {
    case 0:
    case 1: return QLatin1Char('T');
    case 3: return QLatin1Char('E');
    case 4: return QLatin1Char('P');
    default: return {};
    }
}

// A failure returns an empty text along with the code and its message.
ResultadoEAN falha(int erro, int offset)
{
    return {QString(), erro, descricaoErro(erro, offset)};
}

bool textoDoFicheiro(const QString& text)
{
    // An empty field passes, since all_of over no characters is true.
    return std::all_of(text.begin(), text.end(), caracterDoFicheiro);
}

} // namespace

QString descricaoErro(int erro, int offset)
{
    switch (erro) {
    case NibInvalido: return texto(txt::FormatoDoNIBInvalidoDemasiadosCaracteres, offset);
    case ReferenciaOrdenante: return texto(txt::AReferenciaDoOrdenanteNaoDeve, offset);
    case CredorInvalido: return texto(txt::FormatoDoIdDoCredorInvalido, offset);
    case SemDetalhes: return texto(txt::NaoHaRegistosDeDetalheAssociados, offset);
    case AdcInvalida: return texto(txt::FormatoENDeADCInvalido, offset);
    case ReferenciaMovimento: return texto(txt::ReferenciaDoMovimentoInvalidaNaoDeve, offset);
    case ReferenciaCabecalho1: return texto(txt::PrimeiraReferenciaDoCabecalhoInvalidaNao, offset);
    case ReferenciaCabecalho2: return texto(txt::SegundaReferenciaDoCabecalhoInvalidaNao, offset);
    case TipoOperacaoInvalido: return texto(txt::TipoDeOperacaoSemLetraDe, offset);
    case CodigoCabecalho: return texto(txt::CodigoDoCabecalhoInvalidoNaoDeve, offset);
    case SequenciaCabecalho: return texto(txt::NumeroDoCabecalhoInvalidoDeveTer, offset);
    case DataCabecalho: return texto(txt::DataDoCabecalhoInvalida, offset);
    case CaracterInvalido: return texto(txt::CaracterInvalido, offset);
    default: return {};
    }
}

ResultadoEAN construirEAN(const RegistoEAN& r, int offset)
{
    // Every field must fit its positions: a longer one would shift the rest
    // of its record, and a line break or any other control character would
    // break it. The characters are tested before blanks are trimmed.
    const int chosenReference = r.tipoOperacao <= 2 ? 0 : 1;
    // Operations 0 to 2 carry referenciaA and operations 3 and 4 carry referenciaB; only the
    // reference the record will carry is tested.
    bool fieldsHeld = textoDoFicheiro(r.idCredor) && textoDoFicheiro(r.codigoCabecalho)
                      && textoDoFicheiro(r.sequenciaCabecalho) && textoDoFicheiro(r.referenciaCabecalho1)
                      && textoDoFicheiro(r.referenciaCabecalho2);
    for (const DetalheEAN& d : r.detalhes)
        fieldsHeld = fieldsHeld && textoDoFicheiro(d.nib) && textoDoFicheiro(d.numeroADC)
                     && textoDoFicheiro(chosenReference == 0 ? d.referenciaA : d.referenciaB);
    if (!fieldsHeld)
        return falha(CaracterInvalido, offset);
    const QString credor = r.idCredor.trimmed();
    if (!soAlgarismos(credor) || credor.size() > kCredor)
        return falha(CredorInvalido, offset);
    const QString codigo = r.codigoCabecalho.trimmed();
    if (codigo.size() > 8)
        return falha(CodigoCabecalho, offset);
    // yyyymmdd: years of four digits.
    if (!r.dataCabecalho.isValid() || r.dataCabecalho.year() < 1 || r.dataCabecalho.year() > 9999)
        return falha(DataCabecalho, offset);
    const QString sequencia = r.sequenciaCabecalho.trimmed();
    if (!soAlgarismos(sequencia) || sequencia.size() > 2)
        return falha(SequenciaCabecalho, offset);
    const QString ref1 = r.referenciaCabecalho1.trimmed();
    // At most nine characters, padded to ten with zeros, so this reference always begins with at
    // least one '0'; the second is limited to 7 and padded to 8 in the same way.
    if (ref1.size() > 9)
        return falha(ReferenciaCabecalho1, offset);
    const QString ref2 = r.referenciaCabecalho2.trimmed();
    if (ref2.size() > 7)
        return falha(ReferenciaCabecalho2, offset);
    if (r.detalhes.empty())
        return falha(SemDetalhes, offset);
    const QChar letra = letraDeCodigo(r.tipoOperacao);
    if (letra.isNull())
        return falha(TipoOperacaoInvalido, offset);

    const QChar zero(QLatin1Char('0'));
    const QString credor6 = preencherEsquerda(credor, kCredor, zero);
    // Header widths: 7 + 6 + 8 + 8 + 2 + 10 + 1 + 8 + 10 blanks = 60.
    QString text = QStringLiteral("0DEAN90") + credor6 + preencherEsquerda(codigo, 8, zero) +
                   r.dataCabecalho.toString(QStringLiteral("yyyyMMdd")) + preencherEsquerda(sequencia, 2, zero) +
                   preencherEsquerda(ref1, 10, zero) + QLatin1Char('1') + preencherEsquerda(ref2, 8, zero) +
                   QString(10, QLatin1Char(' ')) + kCrLf;
    for (const DetalheEAN& d : r.detalhes) {
        const QString nib = d.nib.trimmed();
        // Details are checked as they are written, so a failure here discards the text already
        // built.
        if (nib.size() > kNib)
            return falha(NibInvalido, offset);
        if (d.numeroADC.size() != adc::kDigitosNormalizado || !soAlgarismos(d.numeroADC))
            return falha(AdcInvalida, offset);
        // The reference is not trimmed. left() cuts a longer one to 20 characters and blanks pad a
        // shorter one, so "ABC" fills 20 positions as "ABC" and 17 blanks.
        const QString referencia = chosenReference == 0 ? d.referenciaA : d.referenciaB;
        // Operation 1 starts its details with '2' and the others with '1'. Widths are 1 + 6 + 21 +
        // the normalised number + 20 + 1, which makes 60 with an 11-digit number.
        text += (r.tipoOperacao == 1 ? QLatin1Char('2') : QLatin1Char('1')) + credor6 +
                preencherEsquerda(nib, kNib, zero) + d.numeroADC +
                preencherDireita(referencia.left(kReferencia), kReferencia, QLatin1Char(' ')) + letra + kCrLf;
    }
    // The trailer is '9', the detail count in six digits (3 details give "000003") and 53 zeros:
    // 60 characters in all, with no CR LF after it.
    text += QLatin1Char('9') + preencherEsquerda(QString::number(r.detalhes.size()), 6, zero) + QString(53, zero);
    return {text, Nenhum, QString()};
}

bool caracterDoFicheiro(QChar c)
{
    const char16_t u = c.unicode();
    // Every allowed character has a code below 0x100, so toLatin1 later writes each one as a
    // single byte without loss.
    return (u >= 0x20 && u <= 0x7E) || (u >= 0xA0 && u <= 0xFF);
}

bool registosDoFicheiro(const QString& text)
{
    // An empty text gives one empty record, and a trailing CR LF gives an empty last record; both
    // fail the length test.
    const QStringList records = text.split(kCrLf);
    return std::all_of(records.begin(), records.end(), [](const QString& record) {
        return record.size() == kRecordLength && textoDoFicheiro(record);
    });
}

QString nomeFicheiro(const QDate& day, const QString& name)
{
    return day.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('_') + name + QStringLiteral(".txt");
}

bool nomeAceite(const QString& name)
{
    // Refusing separators and ".." keeps the name from reaching outside SDD/Enviado.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QStringLiteral("..")))
        return false;
    for (QChar c : name)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

FileOutcome gravarFicheiroSDD(const QString& dataFolder, const QString& text, const QString& name, const QDate& day)
{
    if (!nomeAceite(name))
        return {false, {}, QStringLiteral("file name refused")};
    if (!registosDoFicheiro(text))
        return {false, {}, QStringLiteral("not records of the direct-debit file")};
    const QString folder = QDir(dataFolder).filePath(QStringLiteral("SDD/Enviado"));
    // The parent SDD folder is made before SDD/Enviado inside it.
    if (!files::makePrivateFolder(QDir(dataFolder).filePath(QStringLiteral("SDD"))) || !files::makePrivateFolder(folder))
        return {false, {}, QStringLiteral("cannot create ") + folder};
    const QString path = QDir(folder).filePath(nomeFicheiro(day, name));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {false, {}, file.errorString()};
    if (!files::makeOwnerOnly(file)) {
        // cancelWriting discards the temporary file, so nothing is written when owner-only access
        // cannot be set.
        file.cancelWriting();
        return {false, {}, file.errorString()};
    }
    const QByteArray bytes = text.toLatin1();
    // A short write counts as a failure before commit is tried.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return {false, {}, file.errorString()};
    return {true, path, {}};
}

} // namespace lumiro::banking::sdd
