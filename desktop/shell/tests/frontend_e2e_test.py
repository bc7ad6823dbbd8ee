"""The front end in the real program under Xvfb, driven through WebKitWebDriver with real PDFs.

usage: frontend_e2e_test.py APP [--paper PDF [--skip-if-missing]] [--fixtures DIR] --screenshots DIR
                            {layout|documents|reading|dialogs|thumbnails}
layout: one launch with a 14-page paper, --paper: selection, every setting, the reading view, exports.
documents: one launch with unusual documents: a name with markup, a cancelled and a failed open,
a one-page PDF.
reading: one launch: the reading view of a long document and of one with mixed page sizes, in a
narrow and a wide window.
dialogs: one launch: an open dialog held up past the web engine's idle time while calls wait.
thumbnails: one launch, with openbox: the source grid of a long document dragged to its end by its
scroll bar with the mouse, then the window enlarged (xdotool).
(documents, reading, dialogs and thumbnails use the documents the build writes, in --fixtures.)
The open and save dialogs are answered by the program's --scripted-dialogs file.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time
import unittest

from dialog_hold_stress import MAIN_TITLE, xdotool
from frontend_page import CONTROL, END, HOME, SHIFT, Page
from webdriver_client import Desktop

ARGS = None

DUPLEX_NOTICE = "导出单个图片型 PDF；打印时可在 PDF 软件中选择双面打印。源 PDF 不会被覆盖。"
SIMPLEX_NOTICE = "保存时请选择基础文件名；程序会在同目录生成 -front.pdf 和 -back.pdf 两个文件，源 PDF 不会被覆盖。"
TWO_UP = "每张输出页放 2 个源页，适合普通打印节省纸张。"
BOOKLET = "每个输出面放 2 个源页，双面打印后一张纸承载 4 个源页。"
REPLANNED = ["正在生成排版计划...", "排版计划已生成"]
# Window sizes: the one-column layout, and the wide one.
READING_SIZES = ((960, 700), (1180, 760))
RIBBON_HEIGHT = 126


def two_up_sheets(pages, grid="2 x 1"):
    """Sheet cards of a plain two-up plan of the given one-based pages."""
    return [[f"排版页 {i // 2 + 1}", grid] + [f"源页 {p}" for p in pages[i:i + 2]] for i in range(0, len(pages), 2)]


def pdf_pages(path):
    """The page count of a PDF that qpdf finds free of errors."""
    check = subprocess.run(["qpdf", "--check", path], capture_output=True, text=True)
    if check.returncode != 0:
        raise AssertionError(f"qpdf --check {path}: {check.stdout}{check.stderr}")
    return int(subprocess.run(["qpdf", "--show-npages", path], capture_output=True, text=True, check=True).stdout)


class ProgramTest(unittest.TestCase):
    """One launch of the program; the steps run in the order of their names and build on each other."""
    SCREEN = "1600x1000x24"
    WINDOW_MANAGER = False

    @classmethod
    def dialog_answers(cls):
        return []

    @classmethod
    def setUpClass(cls):
        cls.temp = tempfile.TemporaryDirectory(prefix="pagora-frontend-e2e-")
        cls.docs = os.path.join(cls.temp.name, "docs")
        cls.out = os.path.join(cls.temp.name, "out")
        os.makedirs(cls.docs)
        os.makedirs(cls.out)
        answers = os.path.join(cls.temp.name, "dialog-answers")
        with open(answers, "w") as f:
            f.write("\n".join(cls.dialog_answers()) + "\n")
        # Keeps rendering offline: no PDFium download, the external renderers do the work.
        blocker = os.path.join(cls.temp.name, "no-cache")
        open(blocker, "w").close()
        os.environ["FOLVIO_PDFIUM_CACHE_DIR"] = os.path.join(blocker, "pdfium")
        cls.desktop = Desktop(screen=cls.SCREEN)
        cls.wm = None
        try:
            if cls.WINDOW_MANAGER:
                cls.wm = subprocess.Popen(["openbox"], env=cls.desktop.env,
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                time.sleep(0.5)
            cls.session = cls.desktop.start(ARGS.app, ("--automation", f"--scripted-dialogs={answers}"))
            cls.session.timeouts(30000)
            cls.page = Page(cls.session)
            cls.page.wait(lambda: cls.session.execute("return document.readyState") == "complete", "the page")
        except Exception:
            cls.stop_desktop()
            cls.temp.cleanup()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.session.close()
        cls.stop_desktop()
        cls.temp.cleanup()

    @classmethod
    def stop_desktop(cls):
        if cls.wm is not None:
            cls.wm.terminate()
            cls.wm.wait()
        cls.desktop.stop()

    def screenshot(self, name):
        os.makedirs(ARGS.screenshots, exist_ok=True)
        self.page.screenshot(os.path.join(ARGS.screenshots, name))

    def assertShown(self, **want):
        self.assertEqual(self.page.shown(**want), want)

    def assertStatusStartsWith(self, prefix):
        status = lambda: self.page.snapshot()["status"]
        self.page.eventually(lambda: status().startswith(prefix), True)
        self.assertTrue(status().startswith(prefix), status())

    def assertReader(self, **want):
        def read():
            reader = self.page.reader()
            return {key: reader[key] for key in want}
        self.assertEqual(self.page.eventually(read, want), want)


class LayoutFlowTest(ProgramTest):
    @classmethod
    def dialog_answers(cls):
        return [f"open {ARGS.paper}",
                f"save {cls.out}/duplex.pdf",
                f"save {cls.out}/book.pdf",
                "save cancel"]

    def test_1_start_up_plans_the_default_eight_pages(self):
        self.assertShown(status="排版计划已生成", ribbonStatus="4 张排版页，空白位 0 个", tab="排版",
                         subtitle="独立排版工具", pageCount="8", selectedCount="已选 8 / 8",
                         selected=list(range(1, 9)), sheets=two_up_sheets(list(range(1, 9))),
                         diagnostics=["无额外调整"], explanation=TWO_UP, notice=DUPLEX_NOTICE, sideTabs=[],
                         canOpen=True, canExport=False, thumbnails=0)

        self.page.click('[data-tab="read"]')
        self.assertShown(readingMode=True, settingsPanel=False, tab="阅读", canOpen=True)
        self.assertReader(empty="打开 PDF 后开始阅读阅读页会使用当前 PDF，不影响排版选择。", pageField=False,
                          zoomList=False, prev=False, next=False, zoomOut=False, zoomIn=False)
        self.page.click('[data-tab="layout"]')
        self.assertShown(readingMode=False, settingsPanel=True, sheets=two_up_sheets(list(range(1, 9))))

    def test_2_open_lays_out_every_page_and_loads_thumbnails(self):
        self.page.click('[data-ribbon-command="open-pdf"]')
        self.assertShown(status="排版计划已生成", subtitle=os.path.basename(ARGS.paper), pageCount="14",
                         selectedCount="已选 14 / 14", cells=14, ribbonStatus="7 张排版页，空白位 0 个",
                         sheets=two_up_sheets(list(range(1, 15))), canExport=True)
        self.assertShown(thumbnails=14)

    def test_3_clicks_and_ctrl_a_select_pages(self):
        # (modifier, page clicked, selected pages after it, sheet cards)
        steps = [
            (None, 3, [3], []),
            (CONTROL, 6, [3, 6], two_up_sheets([3, 6])),
            (SHIFT, 4, [3, 4, 5, 6], two_up_sheets([3, 4, 5, 6])),
            (SHIFT, 9, [3, 4, 5, 6, 7, 8, 9], two_up_sheets([3, 4, 5, 6, 7, 8, 9])),
            # Ctrl on a selected page removes it and makes it the anchor of the next range.
            (CONTROL, 5, [3, 4, 6, 7, 8, 9], two_up_sheets([3, 4, 6, 7, 8, 9])),
            (SHIFT, 1, [1, 2, 3, 4, 5, 6, 7, 8, 9], two_up_sheets(list(range(1, 10)))),
        ]
        for key, page, selected, sheets in steps:
            with self.subTest(key=key, page=page):
                css = f'[data-page-index="{page - 1}"]'
                if key is None:
                    self.page.click(css)
                else:
                    self.page.click_with(key, css)
                status = "请至少选择 2 页。" if len(selected) < 2 else "排版计划已生成"
                self.assertShown(selected=selected, selectedCount=f"已选 {len(selected)} / 14", sheets=sheets,
                                 status=status)
        self.assertShown(emptyPreview=None, ribbonStatus="5 张排版页，空白位 0 个")

        self.page.click('[data-page-index="0"]')
        self.assertShown(selected=[1], status="请至少选择 2 页。", emptyPreview="设置页数与排版参数",
                         ribbonStatus="已打开 14 页 PDF")

        # Ctrl+A typed in the page-count field selects every page, not the field's text.
        self.page.click('[data-option="pageCount"]')
        self.page.press_with_control("a")
        self.assertShown(selected=list(range(1, 15)), pageCount="14", status="排版计划已生成",
                         sheets=two_up_sheets(list(range(1, 15))))

    def test_4_each_setting_changes_the_preview_and_its_explanation(self):
        def sheets_of(*cards):
            return [[f"排版页 {i}", grid, *cells] for i, (grid, cells) in enumerate(cards, 1)]

        booklet = sheets_of(("2 x 1", ["空白", "源页 1"]), ("2 x 1", ["源页 2", "空白"]),
                            ("2 x 1", ["源页 14", "源页 3"]), ("2 x 1", ["源页 4", "源页 13"]),
                            ("2 x 1", ["源页 12", "源页 5"]), ("2 x 1", ["源页 6", "源页 11"]),
                            ("2 x 1", ["源页 10", "源页 7"]), ("2 x 1", ["源页 8", "源页 9"]))
        signatures = sheets_of(("2 x 1", ["源页 8", "源页 1"]), ("2 x 1", ["源页 2", "源页 7"]),
                               ("2 x 1", ["源页 6", "源页 3"]), ("2 x 1", ["源页 4", "源页 5"]),
                               ("2 x 1", ["空白", "源页 9"]), ("2 x 1", ["源页 10", "空白"]),
                               ("2 x 1", ["源页 14", "源页 11"]), ("2 x 1", ["源页 12", "源页 13"]))
        odd_even = [1, 3, 5, 7, 9, 11, 13, 2, 4, 6, 8, 10, 12, 14]
        every = list(range(1, 15))
        # (key, value, what the page shows afterwards)
        steps = [
            ("layout", "original", dict(
                sheets=sheets_of(*[("1 x 1", [f"源页 {p}"]) for p in every]),
                explanation="保持每页独立输出，只按页序和装订设置整理。", ribbonStatus="14 张排版页，空白位 0 个")),
            ("layout", "fourUp", dict(
                sheets=sheets_of(*[("2 x 2", [f"源页 {p}" for p in every[i:i + 4]]) for i in range(0, 14, 4)]),
                explanation="每张输出页放 4 个源页，适合草稿或快速预览打印。")),
            ("layout", "twoUp", dict(sheets=two_up_sheets(every), explanation=TWO_UP)),
            ("orientation", "portrait", dict(sheets=two_up_sheets(every, "1 x 2"))),
            ("orientation", "landscape", dict(sheets=two_up_sheets(every))),
            ("pageOrder", "oddEven", dict(
                sheets=two_up_sheets(odd_even),
                explanation="先输出奇数位置页面，再输出偶数位置页面，适合手动双面打印。")),
            ("pageOrder", "saddleStitch", dict(sheets=booklet, explanation="整本文档作为一帖；" + BOOKLET,
                                               ribbonStatus="8 张排版页，空白位 2 个")),
            ("signaturePageCount", "8", dict(sheets=signatures, explanation="每 8 页分成一帖；" + BOOKLET)),
            ("pageOrder", "sideStitch", dict(
                sheets=two_up_sheets(every),
                explanation="保持翻页顺序并补齐偶数页，适合侧边装订；单面打印机可拆成正反面文件。")),
            ("pageOrder", "normal", dict(sheets=two_up_sheets(every), explanation=TWO_UP)),
            ("bindingEdge", "mirrored", dict(sheets=two_up_sheets(every), diagnostics=["无额外调整"])),
            # A setting that only the export uses plans again all the same.
            ("quality", "high", dict(sheets=two_up_sheets(every))),
        ]
        for key, value, want in steps:
            with self.subTest(key=key, value=value):
                self.page.watch_status()
                self.page.choose(key, value)
                self.assertShown(status="排版计划已生成", **want)
                self.assertEqual(self.page.eventually(self.page.status_log, REPLANNED), REPLANNED)
                if key == "signaturePageCount":
                    self.assertTrue(self.session.execute(
                        'return !document.querySelector(\'[data-option="signaturePageCount"]\').disabled'))
        # Leaving saddle stitch reset the signature count and disabled its list.
        self.assertEqual(self.session.execute("""
            const list = document.querySelector('[data-option="signaturePageCount"]');
            return [list.value, list.disabled, list.parentElement.querySelector("small").textContent];"""),
            ["0", True, "仅选择骑马钉时需要设置。"])

    def test_5_binding_margin_is_sent_as_typed_and_a_refusal_keeps_the_plan(self):
        margin = '[data-option="bindingMarginMm"]'
        self.page.type_into(margin, "12")
        self.assertShown(status="排版计划已生成", sheets=two_up_sheets(list(range(1, 15))))
        # The back end reads the margin as a whole number of at most 50 mm; its refusal shows as it came.
        for typed, status in (("7.5", "生成失败：pagora-invalid-arguments: "),
                              ("60", "生成失败：pagora-binding-margin-too-large: Binding margin must be 50 mm or less.")):
            with self.subTest(margin=typed):
                self.page.type_into(margin, typed)
                self.assertStatusStartsWith(status)
                self.assertShown(sheets=two_up_sheets(list(range(1, 15))), ribbonStatus="7 张排版页，空白位 0 个")
        self.page.type_into(margin, "0")
        self.page.choose("bindingEdge", "none")
        self.assertShown(status="排版计划已生成")

    def test_6_manual_simplex_previews_front_and_padded_back_sides(self):
        self.page.choose("printWorkflow", "manualSimplex")
        self.assertShown(status="排版计划已生成", sideTabs=["全部*", "正面", "背面"], notice=SIMPLEX_NOTICE,
                         explanation="导出会拆成正面和背面两个 PDF；先打印正面，再按打印机进纸方向翻面后打印背面。")
        pairs = [[p, p + 1] for p in range(1, 15, 2)]
        self.page.click('[data-preview-side-tab="back"]')
        self.assertShown(sideTabs=["全部", "正面", "背面*"], sheets=[
            ["背面 1（排版页 2）", "2 x 1", "源页 3", "源页 4"],
            ["背面 2（排版页 4）", "2 x 1", "源页 7", "源页 8"],
            ["背面 3（排版页 6）", "2 x 1", "源页 11", "源页 12"],
            ["背面 4（补空白）", "2 x 1", "空白", "空白"]])
        self.page.click('[data-preview-side-tab="front"]')
        self.assertShown(sheets=[[f"正面 {k + 1}（排版页 {2 * k + 1}）", "2 x 1"] + [f"源页 {p}" for p in pairs[2 * k]]
                                 for k in range(4)])
        self.page.click('[data-preview-side-tab="back"]')
        self.page.choose("printWorkflow", "duplex")
        self.assertShown(sideTabs=[], sheets=two_up_sheets(list(range(1, 15))), notice=DUPLEX_NOTICE)

    def test_7_page_number_settings_are_kept_within_their_limits(self):
        self.page.click('[data-settings-tab="pageNumbers"]')
        self.assertShown(notice="页码显示源 PDF 原页码，并添加到每个源页区域内；不会修改源 PDF。")
        self.page.click('[data-option="pageNumberEnabled"]')
        self.page.choose("pageNumberPosition", "bottomOutside")
        self.page.choose("pageNumberFormat", "pageNumberOfTotal")
        self.page.type_into('[data-option="pageNumberFontSize"]', "40")
        self.page.type_into('[data-option="pageNumberBottomMarginMm"]', "2.5")
        self.page.click('[data-option="pageNumberShowFirst"]')
        fields = """
            const value = (key) => { const c = document.querySelector(`[data-option="${key}"]`);
                                     return c.type === "checkbox" ? c.checked : c.value; };
            return ["pageNumberEnabled", "pageNumberPosition", "pageNumberFormat", "pageNumberFontSize",
                    "pageNumberBottomMarginMm", "pageNumberShowFirst"].map(value);"""
        want = [True, "bottomOutside", "pageNumberOfTotal", "36", "3", False]
        self.assertEqual(self.page.eventually(lambda: self.session.execute(fields), want), want)
        self.assertShown(status="排版计划已生成")
        self.page.click('[data-settings-tab="parameters"]')
        self.assertShown(notice=DUPLEX_NOTICE)

    def test_8a_reading_view_navigates_and_zooms(self):
        self.page.click('[data-tab="read"]')
        self.assertShown(readingMode=True, settingsPanel=False)
        self.assertReader(page="1", active=1, cards=14, pageField=True, prev=False, next=True, zoom="1")
        self.page.wait(lambda: 1 in self.page.reader()["loaded"], "page 1 to load")
        self.page.click('[data-ribbon-command="reader-next"]')
        self.assertReader(page="2", active=2, prev=True)
        self.page.click('[data-ribbon-command="reader-prev"]')
        self.assertReader(page="1", active=1, prev=False)

        # Going to page 10 loads it and prefetches 9, 11 and 12, and puts its card 18 px below the top,
        # where it stays while the pages above it arrive.
        self.page.type_into("[data-reader-page]", "10")
        self.assertReader(page="10", active=10)
        self.page.wait(lambda: {9, 10, 11, 12} <= set(self.page.reader()["loaded"]), "pages 9 to 12 to load")
        self.assertAlmostEqual(self.page.reader()["activeOffset"], 18, delta=1)
        self.assertRegex(self.page.snapshot()["status"], r"^已加载第 \d+ 页$")
        for typed, page in (("0", "1"), ("99", "14")):
            self.page.type_into("[data-reader-page]", typed)
            self.assertReader(page=page, active=int(page))
        self.assertReader(next=False, prev=True)

        # Scrolling makes the card nearest the top current, marked in place.
        self.session.execute("""
            const canvas = document.querySelector(".reader-canvas");
            const card = document.querySelector('[data-reading-page-index="6"]');
            canvas.scrollTop += card.getBoundingClientRect().top - canvas.getBoundingClientRect().top - 24;""")
        self.assertReader(page="7", active=7)

        for command, zoom in (("reader-zoom-in", "1.25"), ("reader-zoom-in", "1.5"), ("reader-zoom-in", "1.75"),
                              ("reader-zoom-in", "2")):
            self.page.click(f'[data-ribbon-command="{command}"]')
            self.assertReader(zoom=zoom)
        self.assertReader(zoomIn=False, imageWidth="200%", scrollsSideways=True, active=7)
        self.page.click('[data-reader-zoom] option[value="0.75"]')
        self.assertReader(zoom="0.75", zoomOut=False, zoomIn=True, imageWidth="75%")
        self.page.click('[data-ribbon-command="reader-zoom-in"]')
        self.assertReader(zoom="1", imageWidth="100%", scrollsSideways=False)
        self.screenshot("reading-view.png")

    def test_8b_a_cell_on_the_reading_tab_moves_the_reader_only(self):
        self.page.click('[data-page-index="4"]')
        self.assertReader(page="5", active=5)
        self.page.click('[data-tab="layout"]')
        self.assertShown(selected=list(range(1, 15)), ribbonStatus="7 张排版页，空白位 0 个",
                         sheets=two_up_sheets(list(range(1, 15))))
        self.screenshot("layout-view.png")

    def test_9_exports_write_pdfs_that_qpdf_accepts(self):
        self.page.click('[data-ribbon-command="export"]')
        duplex = os.path.join(self.out, "duplex.pdf")
        self.assertShown(status=f"已导出 7 张排版页，空白位 0 个：{duplex}", canExport=True)
        self.assertEqual(pdf_pages(duplex), 7)

        self.page.choose("printWorkflow", "manualSimplex")
        self.assertShown(status="排版计划已生成")
        self.page.click('[data-ribbon-command="export"]')
        front, back = (os.path.join(self.out, f"book-{side}.pdf") for side in ("front", "back"))
        self.assertShown(status=f"已导出两个 PDF。正面文件：{front}；背面文件：{back}。请先打印正面文件，翻面后打印背面文件。")
        self.assertEqual((pdf_pages(front), pdf_pages(back)), (4, 4))
        self.assertFalse(os.path.exists(os.path.join(self.out, "book.pdf")))
        self.screenshot("after-export.png")

        self.page.click('[data-ribbon-command="export"]')
        self.assertShown(status="已取消导出", canExport=True)
        self.assertEqual(sorted(os.listdir(self.out)), ["book-back.pdf", "book-front.pdf", "duplex.pdf"])


class DocumentsTest(ProgramTest):
    MARKUP_NAME = '<b>&"x".pdf'
    MARKUP_SAVE = '<i>&"y".pdf'

    @classmethod
    def dialog_answers(cls):
        # Three pages of different sizes.
        subprocess.run(["qpdf", "--empty", "--pages", os.path.join(ARGS.fixtures, "mixed-sizes-28.pdf"), "1-3", "--",
                        os.path.join(cls.docs, cls.MARKUP_NAME)], check=True)
        with open(os.path.join(cls.docs, "notes.pdf"), "w") as f:
            f.write("plain text, not a PDF\n")
        return [f"open {cls.docs}/{cls.MARKUP_NAME}",
                "open cancel",
                f"open {cls.docs}/notes.pdf",
                f"open {ARGS.fixtures}/form-field.pdf",
                f"save {cls.out}/{cls.MARKUP_SAVE}"]

    def test_1_a_name_with_markup_shows_literally(self):
        self.assertShown(status="排版计划已生成")
        self.page.click('[data-ribbon-command="open-pdf"]')
        self.assertShown(status="排版计划已生成", subtitle=self.MARKUP_NAME, pageCount="3",
                         ribbonStatus="2 张排版页，空白位 0 个", thumbnails=3,
                         sheets=[["排版页 1", "2 x 1", "源页 1", "源页 2"], ["排版页 2", "2 x 1", "源页 3"]])
        self.assertEqual(self.session.execute("return document.querySelectorAll('.panel-title b').length"), 0)

        self.page.click('[data-ribbon-command="export"]')
        saved = os.path.join(self.out, self.MARKUP_SAVE)
        self.assertShown(status=f"已导出 2 张排版页，空白位 0 个：{saved}")
        self.assertEqual(self.session.execute("return document.querySelectorAll('.status-line i').length"), 0)
        self.assertEqual(pdf_pages(saved), 2)
        self.screenshot("markup-name-export.png")

    def test_2_a_cancelled_open_keeps_the_document(self):
        self.page.click('[data-ribbon-command="open-pdf"]')
        self.assertShown(status="Open PDF was cancelled.", subtitle=self.MARKUP_NAME, pageCount="3",
                         selected=[1, 2, 3], ribbonStatus="2 张排版页，空白位 0 个", canExport=True)

    def test_3_a_file_that_is_not_a_pdf_is_refused(self):
        self.page.click('[data-ribbon-command="open-pdf"]')
        self.assertStatusStartsWith("打开失败：pagora-open-pdf-failed: ")
        self.assertShown(subtitle=self.MARKUP_NAME, pageCount="3", canExport=True)

    def test_4_a_one_page_document_says_why_nothing_is_laid_out(self):
        self.page.click('[data-ribbon-command="open-pdf"]')
        self.assertShown(status="已打开的 PDF 只有 1 页，至少需要 2 页才能排版和导出。", subtitle="form-field.pdf",
                         ribbonStatus="已打开 1 页 PDF", emptyPreview="设置页数与排版参数", cells=1, canExport=False)
        self.screenshot("one-page-document.png")
        self.page.click('[data-tab="read"]')
        self.assertReader(cards=1, page="1", prev=False, next=False)
        self.page.wait(lambda: self.page.reader()["loaded"] == [1], "the page to load")
        self.assertShown(status="已加载第 1 页")


class ReadingViewTest(ProgramTest):
    """The reader keeps its own scrolling box in every layout, so only what is near its view loads."""

    @classmethod
    def dialog_answers(cls):
        long = os.path.join(ARGS.fixtures, "long-352.pdf")
        return [f"open {long}", f"open {long}", f"open {ARGS.fixtures}/mixed-sizes-28.pdf"]

    def assertAtTop(self, page, in_window=True):
        """The page is current and marked, and its card stands 18 px below the reader's top."""
        self.assertReader(page=str(page), active=page)
        offset = lambda: self.page.reader()["activeOffset"]
        self.page.wait(lambda: abs(offset() - 18) <= 1, f"page {page} 18 px below the reader's top")
        if in_window:
            self.assertTrue(self.page.reader()["activeInWindow"])

    def test_1_the_long_document_loads_only_near_the_view_and_follows_navigation_and_scrolling(self):
        for width, height in READING_SIZES:
            with self.subTest(size=f"{width}x{height}"):
                self.page.click('[data-tab="layout"]')
                self.page.resize(width, height)
                self.page.click('[data-ribbon-command="open-pdf"]')
                self.assertShown(status="排版计划已生成", pageCount="352")
                self.page.click('[data-tab="read"]')
                reader = self.page.reader()
                self.assertEqual((reader["canvasHeight"], reader["canvasScrolls"]), (height - RIBBON_HEIGHT, True))
                self.assertLessEqual(set(reader["requested"]), {1, 2, 3})
                self.page.wait(lambda: 1 in self.page.reader()["loaded"], "page 1 to load")
                self.assertAtTop(1)
                self.assertLessEqual(set(self.page.reader()["requested"]), {1, 2, 3})

                self.page.click('[data-ribbon-command="reader-next"]')
                self.assertAtTop(2)
                self.page.click('[data-page-index="39"]')
                self.assertAtTop(40)
                self.page.wait(lambda: {39, 40, 41, 42} <= set(self.page.reader()["loaded"]), "pages 39 to 42 to load")
                self.assertAtTop(40)
                # Nothing on the way from page 2 to page 40 was rendered.
                self.assertLessEqual(set(self.page.reader()["requested"]), {1, 2, 3, 4, 39, 40, 41, 42})

                self.page.scroll_reader_to_card(43)
                self.assertReader(page="44", active=44)
                self.screenshot(f"reading-{width}x{height}.png")

    def test_2_a_window_resized_across_the_one_column_width_keeps_the_current_page(self):
        self.page.type_into("[data-reader-page]", "50")
        self.assertAtTop(50)
        # From the wide layout to one column and back.
        for width, height in READING_SIZES:
            with self.subTest(size=f"{width}x{height}"):
                self.page.resize(width, height)
                self.assertAtTop(50)
                self.assertEqual(self.page.reader()["canvasHeight"], height - RIBBON_HEIGHT)

    def test_2b_end_and_home_reach_the_last_and_the_first_page(self):
        # Pages load as the key's scroll passes them and come in larger than their placeholders.
        for width, height in READING_SIZES:
            with self.subTest(size=f"{width}x{height}"):
                self.page.resize(width, height)
                self.page.click(".reader-canvas")
                for key, page in ((END, 352), (HOME, 1), (END, 352), (HOME, 1)):
                    self.page.press(key)
                    self.assertReader(page=str(page), active=page)
                    self.page.wait(lambda: page in self.page.reader()["loaded"], f"page {page} to load")
                    self.assertReader(page=str(page), active=page)
                    if page == 1:
                        self.page.wait(lambda: self.session.execute(
                            "return document.querySelector('.reader-canvas').scrollTop") == 0, "the reader's top")

    def test_3_the_reading_place_survives_a_page_count_edit(self):
        self.page.click('[data-ribbon-command="open-pdf"]')
        self.assertShown(status="排版计划已生成", pageCount="28")
        count = '[data-option="pageCount"]'
        for width, height in READING_SIZES:
            with self.subTest(size=f"{width}x{height}"):
                self.page.resize(width, height)
                self.page.type_into("[data-reader-page]", "21")
                self.page.wait(lambda: 21 in self.page.reader()["loaded"], "page 21 to load")
                self.assertAtTop(21)
                # (typed page count, current page afterwards); the edit empties the reading cache.
                for typed, page in (("29", 21), ("30", 21), ("10", 10), ("28", 10)):
                    self.page.type_into(count, typed)
                    self.assertShown(pageCount=typed)
                    self.assertReader(cards=int(typed))
                    self.page.wait(lambda: page in self.page.reader()["loaded"], f"page {page} to load again")
                    # Typing moved the window to the field; the reader's own offset is what stays.
                    self.assertAtTop(page, in_window=False)

                # Scrolled part-way down page 10, whose top lies above the reader's top: the page stays
                # current while its card turns into a placeholder and back.
                height = self.session.execute(
                    "return document.querySelector('[data-reading-page-index=\"9\"]').getBoundingClientRect().height")
                self.page.scroll_reader_to_card(9, below_top=-round(height * 0.4))
                self.assertReader(page="10", active=10)
                offset = self.page.reader()["activeOffset"]
                self.page.type_into(count, "29")
                self.assertShown(pageCount="29")
                self.page.wait(lambda: 10 in self.page.reader()["loaded"], "page 10 to load again")
                self.assertReader(page="10", active=10)
                self.assertAlmostEqual(self.page.reader()["activeOffset"], offset, delta=1)
                self.page.type_into(count, "28")


class HeldDialogTest(ProgramTest):
    """An open dialog that stays up past the web engine's idle time while page calls wait."""

    # The calls come in the first 3 s; the engine drops its script context after about 10 s
    # without a message, so the hold outlasts that by a few seconds.
    HOLD_S = 15
    WATCH_S = 20

    @classmethod
    def dialog_answers(cls):
        return [f"open {ARGS.fixtures}/long-352.pdf", f"hold {cls.HOLD_S}", f"open {ARGS.fixtures}/text-12.pdf"]

    def ask_for_thumbnails(self, pages):
        self.session.execute("""
            const calls = window.__calls = window.__calls || { asked: 0, answered: 0, failed: [] };
            for (const pageIndex of arguments[0]) {
              calls.asked++;
              window.__PAGORA__.invoke("render_thumbnail", { pageIndex }).then(
                () => calls.answered++, (e) => { calls.answered++; calls.failed.push(String(e)); });
            }""", list(pages))

    def test_calls_made_while_the_dialog_is_up_are_answered_after_it_and_the_program_lives_on(self):
        self.page.click('[data-ribbon-command="open-pdf"]')
        self.assertShown(subtitle="long-352.pdf", pageCount="352")
        self.ask_for_thumbnails(range(0, 6))
        self.session.execute('document.querySelector(\'[data-ribbon-command="open-pdf"]\').click()')
        started = time.time()
        for first in range(6, 18, 4):
            time.sleep(1)
            self.ask_for_thumbnails(range(first, first + 4))
        # The calls behind the open wait for its dialog.
        self.assertLessEqual(self.session.execute("return window.__calls.answered"), 6)
        self.assertEqual(self.page.snapshot()["subtitle"], "long-352.pdf")
        # Nothing touches the page for the rest of the hold, so the engine's idle time passes
        # while the dialog is up, as it does while a person looks for a file.
        time.sleep(max(0.0, started + self.HOLD_S + 1 - time.time()))
        self.page.wait(lambda: self.page.snapshot()["subtitle"] == "text-12.pdf", "the second open")
        calls = self.page.wait(lambda: (lambda c: c if c["answered"] == c["asked"] else None)(
            self.session.execute("return window.__calls")), "every call to be answered")
        self.assertEqual(calls["asked"], 18)

        time.sleep(self.WATCH_S)
        state = self.session.execute_async("""
            const done = arguments[arguments.length - 1];
            window.__PAGORA__.invoke("document_state", {}).then(done, (e) => done(String(e)));""")
        self.assertEqual((state["status"], state["name"]), ("open", "text-12.pdf"))
        self.assertShown(subtitle="text-12.pdf", pageCount="12")


# Watches the source grid from now on, in window.__grid: when its cells appear, when it last
# scrolled, when every cell inside its box first shows its thumbnail after that, and, at the first
# redraw after that scroll, the cells that meet the window and those that read "加载中".
WATCH_GRID = """
const count = arguments[0];
const w = window.__grid = { cellsAt: null, scrolledAt: null, shownAt: null, view: null, loading: null };
const grid = () => document.querySelector(".source-page-grid");
const cells = () => [...grid().children];
const page = (cell) => +cell.dataset.pageIndex;
const meets = (cell, top, bottom) => { const b = cell.getBoundingClientRect(); return b.bottom > top && b.top < bottom; };
const allShown = () => {
  const box = grid().getBoundingClientRect();
  const shown = cells().filter((c) => meets(c, box.top, box.bottom));
  return shown.length > 0 && shown.every((c) => c.querySelector(".source-page-image"));
};
const look = () => {
  if (!grid() || grid().children.length !== count) return;
  if (w.cellsAt === null) w.cellsAt = performance.now();
  if (w.shownAt === null && allShown()) w.shownAt = performance.now();
};
new MutationObserver(() => {
  look();
  if (w.scrolledAt === null || w.loading !== null) return;
  const meeting = cells().filter((c) => meets(c, 0, innerHeight)).map(page);
  w.view = [meeting[0], meeting[meeting.length - 1]];
  w.loading = cells().filter((c) => c.querySelector(".source-page-placeholder.loading")).map(page);
}).observe(document.getElementById("app"), { subtree: true, childList: true });
document.addEventListener("scroll", () => {
  w.scrolledAt = performance.now();
  w.shownAt = w.view = w.loading = null;
  look();
}, { capture: true, passive: true });
"""


# The source cells that meet the grid's box, those of them without a thumbnail, the thumbnails
# still loading, the viewport's size and the scrolls counted since COUNT_SCROLLS.
GRID_VIEW = """
const grid = document.querySelector(".source-page-grid");
const box = grid.getBoundingClientRect();
const inView = [...grid.children].filter((c) => { const b = c.getBoundingClientRect(); return b.bottom > box.top && b.top < box.bottom; });
return {
  view: [+inView[0].dataset.pageIndex, +inView[inView.length - 1].dataset.pageIndex],
  missing: inView.filter((c) => !c.querySelector(".source-page-image")).map((c) => +c.dataset.pageIndex),
  loading: grid.querySelectorAll(".source-page-placeholder.loading").length,
  size: [innerWidth, innerHeight],
  scrolls: window.__scrolls,
};
"""
COUNT_SCROLLS = """
window.__scrolls = 0;
document.addEventListener("scroll", () => window.__scrolls++, { capture: true, passive: true });
"""


class ThumbnailScrollTest(ProgramTest):
    """The source grid of a long document dragged from its top to its end by the scroll bar, then
    the window enlarged with the grid in its middle."""
    # Room for the enlarged window.
    SCREEN = "2000x1500x24"
    WINDOW_MANAGER = True
    PAGES = 352
    # Pages around the cells in view that are asked for.
    MARGIN = 12
    # The window before and after the resize.
    SMALL, LARGE = (1000, 700), (1900, 1400)
    # Time for the cells a resize brings into view to show their thumbnails.
    RESIZE_LIMIT_S = 6.0

    @classmethod
    def dialog_answers(cls):
        return [f"open {ARGS.fixtures}/long-352.pdf"]

    def grid_watch(self, when):
        """The watch's record once `when` of it is set."""
        return self.page.wait(lambda: (lambda w: w if w[when] is not None else None)(
            self.session.execute("return window.__grid")), when)

    def main_window(self):
        return xdotool(self.desktop.env, "search", "--onlyvisible", "--name", MAIN_TITLE).split()[0]

    def grid_view(self):
        return self.session.execute(GRID_VIEW)

    def drag_scroll_bar_to_end(self):
        """Presses the mouse on the grid's scroll bar at its top and drags it down to the end in about 1.5 s."""
        env = self.desktop.env
        window = self.main_window()
        origin = dict(line.split("=") for line in xdotool(env, "getwindowgeometry", "--shell", window).splitlines())
        right, top, bottom = self.session.execute(
            "const r = document.querySelector('.source-page-grid').getBoundingClientRect(); return [r.right, r.top, r.bottom];")
        x = str(int(origin["X"]) + int(right) - 4)
        y = lambda share: str(int(origin["Y"]) + int(top + 6 + (bottom - top - 12) * share))
        # The overlay scroll bar widens under the pointer before it can be taken.
        xdotool(env, "mousemove", x, y(0))
        time.sleep(0.3)
        xdotool(env, "mousedown", "1")
        for step in range(1, 41):
            xdotool(env, "mousemove", x, y(step / 40))
            time.sleep(0.025)
        xdotool(env, "mouseup", "1")

    def test_1_the_cells_in_view_after_a_drag_to_the_end_get_thumbnails_about_as_fast_as_after_the_open(self):
        self.page.resize(*READING_SIZES[1])  # the grid scrolls inside its panel
        self.session.execute(WATCH_GRID, self.PAGES)
        self.page.click('[data-ribbon-command="open-pdf"]')
        opened = self.grid_watch("shownAt")
        after_open = (opened["shownAt"] - opened["cellsAt"]) / 1000

        self.drag_scroll_bar_to_end()
        self.assertEqual(self.session.execute(
            "const g = document.querySelector('.source-page-grid'); return g.scrollHeight - g.clientHeight - g.scrollTop;"),
            0, "the drag took the scroll bar to the end")
        dragged = self.grid_watch("shownAt")
        after_drag = (dragged["shownAt"] - dragged["scrolledAt"]) / 1000
        dragged = self.grid_watch("loading")
        first, last = dragged["view"]
        away = [p + 1 for p in dragged["loading"] if not first - self.MARGIN <= p <= last + self.MARGIN]
        print(f"cells in view showed their thumbnails {after_open:.3f} s after the open and {after_drag:.3f} s "
              f"after the drag; {len(away)} cells away from the view still waited after it", flush=True)
        self.screenshot("grid-dragged-to-end.png")
        # The pages passed on the way no longer wait, but for the two renders in flight.
        self.assertLessEqual(len(away), 2, away)
        # Generous, for a loaded machine: the time is the figure to read.
        self.assertLess(after_drag, 3 * after_open + 1.0)

    def test_2_the_cells_a_window_resize_brings_into_view_get_thumbnails_with_no_scroll(self):
        self.page.resize(*self.SMALL)
        self.session.execute("const g = document.querySelector('.source-page-grid');"
                             "g.scrollTop = (g.scrollHeight - g.clientHeight) / 2;")
        # The cells in view and their margin are rendered before the resize.
        before = self.page.wait(lambda: (lambda v: v if not v["missing"] and v["loading"] == 0 else None)(
            self.grid_view()), "the thumbnails of the grid's middle")
        self.session.execute(COUNT_SCROLLS)

        xdotool(self.desktop.env, "windowsize", self.main_window(), *map(str, self.LARGE))
        resized = time.time()
        settled = self.page.wait(lambda: (lambda v: v if v["size"] == list(self.LARGE) else None)(
            self.grid_view()), f"a {self.LARGE[0]} x {self.LARGE[1]} viewport")
        sized = time.time() - resized
        first, last = settled["view"]
        # Cells beyond the margin asked for before the resize: only the resize can ask for them.
        asked_first, asked_last = before["view"][0] - self.MARGIN, before["view"][1] + self.MARGIN
        unasked = [p + 1 for p in settled["missing"] if not asked_first <= p <= asked_last]
        self.assertTrue(unasked, f"the resize brought no new cells into view: {before['view']} -> {settled['view']}")
        deadline = resized + self.RESIZE_LIMIT_S
        now = settled
        while now["missing"] and time.time() < deadline:
            time.sleep(0.05)
            now = self.grid_view()
        after_resize = time.time() - resized
        print(f"{sized:.3f} s after the resize the viewport had its size and cells of pages {first + 1}-{last + 1} "
              f"were in view, {len(settled['missing'])} without a thumbnail; {len(now['missing'])} still without one "
              f"{after_resize:.3f} s after it", flush=True)
        self.screenshot("grid-after-resize.png")
        self.assertEqual([p + 1 for p in now["missing"]], [])
        self.assertEqual(now["view"], settled["view"])
        self.assertEqual(now["scrolls"], 0, "nothing scrolled")


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("app")
    parser.add_argument("--paper")
    parser.add_argument("--skip-if-missing", action="store_true", help="skip (exit 77) when --paper is absent")
    parser.add_argument("--fixtures")
    parser.add_argument("--screenshots", required=True)
    parser.add_argument("suite", choices=("layout", "documents", "reading", "dialogs", "thumbnails"))
    ARGS = parser.parse_args()
    needs = "--paper" if ARGS.suite == "layout" else "--fixtures"
    if getattr(ARGS, needs[2:]) is None:
        parser.error(f"the {ARGS.suite} suite needs {needs}")
    if ARGS.skip_if_missing and not os.path.exists(ARGS.paper):
        print(f"skipped: {ARGS.paper} is not present")
        sys.exit(77)
    case = {"layout": LayoutFlowTest, "documents": DocumentsTest, "reading": ReadingViewTest,
            "dialogs": HeldDialogTest, "thumbnails": ThumbnailScrollTest}[ARGS.suite]
    suite = unittest.TestLoader().loadTestsFromTestCase(case)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
