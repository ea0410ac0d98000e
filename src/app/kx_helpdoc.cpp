// Makes the user guide of a program kind into the PDF the help command
// opens: kx_helpdoc guide.md guide.pdf. The guide is Markdown text; it is
// laid out on A4 pages by Qt's text document and written by Qt's PDF writer,
// the writer the reports are printed with. Runs at build time on the
// offscreen platform.

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: kx_helpdoc guide.md guide.pdf\n");
        return 2;
    }
    QFile in(args.at(1));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "kx_helpdoc: cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    const QString text = QString::fromUtf8(in.readAll());
    QTextDocument document;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10.5);
    document.setDefaultFont(font);
    document.setMarkdown(text);
    // The first heading is the guide's title.
    const QString title = text.section(u'\n', 0, 0).remove(u'#').trimmed();
    const QString output = args.at(2);
    QFile::remove(output);
    {
        QPdfWriter pdf(output);
        pdf.setResolution(300);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(20, 18, 20, 18), QPageLayout::Millimeter);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("KX4700"));
        // The text runs the width of the page between its margins.
        document.setPageSize(pdf.pageLayout().paintRectPoints().size());
        document.print(&pdf);
    }
    if (QFileInfo(output).size() <= 0) {
        std::fprintf(stderr, "kx_helpdoc: nothing written to %s\n", qPrintable(output));
        return 1;
    }
    return 0;
}
