#include "SddFile.h"

#include "banking/Adc.h"
#include "core/PrivateFiles.h"
#include "core/TextIds.h"
#include "core/Texts.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace lumiro::banking::sdd {

namespace {

constexpr int kNib = 21;
constexpr int kCredor = 6;
constexpr int kReferencia = 20;
const QString kCrLf = QStringLiteral("\r\n");

// PreencherEsquerda / PreencherDireita: fill characters before (after) the
// text up to `width`; a text as long or longer is left alone.
QString preencherEsquerda(const QString& text, int width, QChar fill)
{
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
    switch (tipoOperacao) {
    case 0:
    case 1: return QLatin1Char('T');
    case 3: return QLatin1Char('E');
    case 4: return QLatin1Char('P');
    default: return {};
    }
}

ResultadoEAN falha(int erro, int offset)
{
    return {QString(), erro, descricaoErro(erro, offset)};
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
    default: return {};
    }
}

ResultadoEAN construirEAN(const RegistoEAN& r, int offset)
{
    // Every field must fit its positions: a longer one would shift the rest
    // of its record.
    const QString credor = r.idCredor.trimmed();
    if (!soAlgarismos(credor) || credor.size() > kCredor)
        return falha(CredorInvalido, offset);
    const QString codigo = r.codigoCabecalho.trimmed();
    if (codigo.size() > 8)
        return falha(CodigoCabecalho, offset);
    if (!r.dataCabecalho.isValid())
        return falha(DataCabecalho, offset);
    const QString sequencia = r.sequenciaCabecalho.trimmed();
    if (!soAlgarismos(sequencia) || sequencia.size() > 2)
        return falha(SequenciaCabecalho, offset);
    const QString ref1 = r.referenciaCabecalho1.trimmed();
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
    QString text = QStringLiteral("0DEAN90") + credor6 + preencherEsquerda(codigo, 8, zero) +
                   r.dataCabecalho.toString(QStringLiteral("yyyyMMdd")) + preencherEsquerda(sequencia, 2, zero) +
                   preencherEsquerda(ref1, 10, zero) + QLatin1Char('1') + preencherEsquerda(ref2, 8, zero) +
                   QString(10, QLatin1Char(' ')) + kCrLf;
    for (const DetalheEAN& d : r.detalhes) {
        const QString nib = d.nib.trimmed();
        if (nib.size() > kNib)
            return falha(NibInvalido, offset);
        if (d.numeroADC.size() != adc::kDigitosNormalizado || !soAlgarismos(d.numeroADC))
            return falha(AdcInvalida, offset);
        const QString referencia = r.tipoOperacao <= 2 ? d.referenciaA : d.referenciaB;
        text += (r.tipoOperacao == 1 ? QLatin1Char('2') : QLatin1Char('1')) + credor6 +
                preencherEsquerda(nib, kNib, zero) + d.numeroADC +
                preencherDireita(referencia.left(kReferencia), kReferencia, QLatin1Char(' ')) + letra + kCrLf;
    }
    text += QLatin1Char('9') + preencherEsquerda(QString::number(r.detalhes.size()), 6, zero) + QString(53, zero);
    return {text, Nenhum, QString()};
}

QString nomeFicheiro(const QDate& day, const QString& name)
{
    return day.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('_') + name + QStringLiteral(".txt");
}

bool nomeAceite(const QString& name)
{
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
    for (QChar c : text)
        if (c.unicode() > 0xFF)
            return {false, {}, QStringLiteral("a character outside Latin-1")};
    const QString folder = QDir(dataFolder).filePath(QStringLiteral("SDD/Enviado"));
    if (!files::makePrivateFolder(QDir(dataFolder).filePath(QStringLiteral("SDD"))) || !files::makePrivateFolder(folder))
        return {false, {}, QStringLiteral("cannot create ") + folder};
    const QString path = QDir(folder).filePath(nomeFicheiro(day, name));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {false, {}, file.errorString()};
    const QByteArray bytes = text.toLatin1();
    if (file.write(bytes) != bytes.size() || !file.commit())
        return {false, {}, file.errorString()};
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return {true, path, {}};
}

} // namespace lumiro::banking::sdd
