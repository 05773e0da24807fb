// The printed cue sheet, printed to PDF and read back with poppler: where each column
// starts, that cue lines are bold, and how a long show flows onto further pages.
#include "../event_show_fixture.h"
#include "cuelist/cue_sheet.h"
#include "cuelist/ui/cue_sheet_printer.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace kvx::test {
namespace {

// A word as pdftotext places it: the page counted from 1, and the upper left corner in points from
// the top left of that page, so y grows downwards.
struct Word
{
    int page;
    double x;
    double y;
    QString text;
};

// Returns what the program wrote to standard output, or nothing if it could not be started or ran
// longer than two minutes. Callers notice a missing tool by the empty result.
QByteArray run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000))
        return {};
    return p.readAllStandardOutput();
}

class CueSheetPrintTest : public EventShowFixture
{
public:
    // A count builds a plain show of that many cues first; with 0 the cues the test has prepared
    // are printed as they stand. The fixed path and date keep the sheet the same on every run.
    QString printToPdf(int count = 0)
    {
        if (count)
            plainShow(count);
        const CueSheet sheet
            = makeCueSheet(cues, expanded.sources(), EventTextForm::PrintedReport,
                           QStringLiteral("/shows/Hamlet.kvx3"), QDate(2026, 12, 17));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString path = dir.filePath(QStringLiteral("sheet.pdf"));
        printer.setOutputFileName(path);
        EXPECT_TRUE(printCueSheet(printer, sheet));
        return path;
    }

    std::vector<Word> words(const QString &pdf)
    {
        const QString html = QString::fromUtf8(run(
            QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), pdf, QStringLiteral("-") }));
        std::vector<Word> out;
        int page = 0;
        // One pattern matches both page starts and words, so a single pass meets them in document
        // order and each word gets the page it stands on.
        static const QRegularExpression tag(QStringLiteral(
            "<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
        for (auto m = tag.globalMatch(html); m.hasNext();) {
            const auto x = m.next();
            if (x.captured(0).startsWith(QLatin1String("<page"))) {
                // Counted on the opening tag, before the words of the page, so the first page is
                // 1.
                ++page;
                continue;
            }
            out.push_back({ page, x.captured(1).toDouble(), x.captured(2).toDouble(),
                            x.captured(3).replace(QLatin1String("&amp;"), QLatin1String("&")) });
        }
        return out;
    }

    // The first word `text` and the words on its line.
    const Word *find(const std::vector<Word> &ws, const QString &text) const
    {
        // The result points into the vector, so the caller has to keep the vector in a variable
        // while using it. Null means that the word was not printed.
        for (const Word &w : ws)
            if (w.text == text)
                return &w;
        return nullptr;
    }
    // Two words share a line when their tops differ by less than 2 points. The page is compared
    // too, because y starts again on each page.
    const Word *onLine(const std::vector<Word> &ws, const Word &first, const QString &text) const
    {
        for (const Word &w : ws)
            if (w.page == first.page && std::abs(w.y - first.y) < 2 && w.text == text)
                return &w;
        return nullptr;
    }

    QTemporaryDir dir;
};

TEST_F(CueSheetPrintTest, ColumnsAndBoldCueLines)
{
    everyKindShow();
    cues[1].page = QStringLiteral("4");
    // Cue 2 has a target but no time and cue 3 a time but no target, so the table below expects
    // "12.00" with "0s" for the one and "Next" with "2.5s" for the other.
    cues[2].linkCue = 12;
    cues[3].linkTime = 2.5f;
    const QString pdf = printToPdf();
    const std::vector<Word> ws = words(pdf);
    ASSERT_FALSE(ws.empty()) << "pdftotext read nothing";

    const Word *cue1 = find(ws, QStringLiteral("1.00"));
    ASSERT_NE(cue1, nullptr);
    // Columns are measured from the cue number, which keeps the page margin out of the expected
    // values.
    const double x0 = cue1->x;
    struct Column
    {
        const char *cue;
        const char *word;
        double points;
    };
    for (const Column &c : {
             Column { "1.00", "Cue", 50 },
             Column { "1.00", "P:", 425 },
             Column { "2.00", "12.00", 325 },
             Column { "2.00", "0s", 375 },
             Column { "3.00", "Next", 325 },
             Column { "3.00", "2.5s", 375 },
         }) {
        const Word *line = find(ws, QLatin1String(c.cue));
        ASSERT_NE(line, nullptr) << c.cue;
        const Word *w = onLine(ws, *line, QLatin1String(c.word));
        ASSERT_NE(w, nullptr) << c.cue << " " << c.word;
        EXPECT_NEAR(w->x - x0, c.points, 1.0) << c.cue << " " << c.word;
    }
    // Event lines start 50 points in, directly under the description of their cue.
    for (const char *first : { "-WAV3:", "MID:", "MP:", "Trig:" }) {
        const Word *w = find(ws, QLatin1String(first));
        ASSERT_NE(w, nullptr) << first;
        EXPECT_NEAR(w->x - x0, 50, 1.0) << first;
    }
    // The positions say nothing about weight, so the names of the fonts used in the PDF are
    // searched for a bold face.
    const QByteArray fonts = run(QStringLiteral("pdffonts"), { pdf });
    EXPECT_TRUE(fonts.contains("Bold")) << fonts.constData();
}

TEST_F(CueSheetPrintTest, LongShowFlowsOntoFurtherPagesWithoutRepeatingTheTitle)
{
    const std::vector<Word> ws = words(printToPdf(200));
    int titles = 0;
    int lastPage = 0;
    QStringList numbers;
    for (const Word &w : ws) {
        titles += w.text == QLatin1String("Cuelist") ? 1 : 0;
        lastPage = std::max(lastPage, w.page);
        // Only words at the left edge, where the sheet's first word starts, count as cue numbers;
        // a number ending in .00 in another column is left out.
        if (w.text.endsWith(QLatin1String(".00")) && std::abs(w.x - ws.front().x) < 1)
            numbers << w.text;
    }
    EXPECT_EQ(titles, 1);
    EXPECT_GE(lastPage, 3);
    // The 200 cues and the header line, none lost or printed twice at a page break.
    ASSERT_EQ(numbers.size(), 201);
    EXPECT_EQ(numbers.last(), QLatin1String("200.00"));
    const Word *footer = find(ws, QStringLiteral("Generated"));
    ASSERT_NE(footer, nullptr);
    // The search returns the first match, so finding it on the last page also shows that no
    // earlier page has a footer.
    EXPECT_EQ(footer->page, lastPage);
}

// Notes print line by line at the block's indent, and a line too long for the page goes on
// below it, every word kept.
TEST_F(CueSheetPrintTest, NotesKeepTheirLinesAndWrapAtThePageEdge)
{
    // The show is built here and printed without a count below, since a count would build it anew
    // and lose the notes.
    plainShow(1);
    QStringList ids;
    // The words w01 to w60 are all different and equally long, so each can be found by itself and
    // a lost one is noticed.
    for (int i = 1; i <= 60; ++i)
        ids << QStringLiteral("w%1").arg(i, 2, 10, QLatin1Char('0'));
    cues[0].notes = QStringLiteral("Stand by house lights.\r\nWait for FOH clearance.\n\n")
        + ids.join(QLatin1Char(' '));
    const std::vector<Word> ws = words(printToPdf());
    const Word *stand = find(ws, QStringLiteral("Stand"));
    const Word *wait = find(ws, QStringLiteral("Wait"));
    const Word *notes = find(ws, QStringLiteral("Notes:"));
    ASSERT_TRUE(stand && wait && notes);
    // The first line of the note stands beside its label; the lines after it start under the
    // label.
    EXPECT_TRUE(onLine(ws, *notes, QStringLiteral("Stand")));
    EXPECT_GT(wait->y, stand->y + 5);
    EXPECT_NEAR(wait->x, notes->x, 1.0);
    const Word *first = find(ws, QStringLiteral("w01"));
    const Word *last = find(ws, QStringLiteral("w60"));
    ASSERT_TRUE(first && last);
    EXPECT_GT(first->y, wait->y + 5); // after the empty line
    EXPECT_GT(last->y, first->y + 5); // wrapped
    double right = 0;
    const Word *wrapped = nullptr; // the first word on the note's second line
    for (const QString &w : ids) {
        const Word *found = find(ws, w);
        ASSERT_NE(found, nullptr) << w.toStdString();
        // This collects where words start, not where they end, so the limit below leaves 20 points
        // for the width of the last word.
        right = std::max(right, found->x);
        // The words are visited in printing order, so the first one found lower down opens the
        // second line.
        if (!wrapped && found->y > first->y + 5)
            wrapped = found;
    }
    ASSERT_NE(wrapped, nullptr);
    EXPECT_NEAR(wrapped->x, notes->x, 1.0) << "a wrapped line starts at the indent too";
    EXPECT_LT(right, 612.0 - 20); // inside a Letter or A4 page
}

} // namespace
} // namespace kvx::test
