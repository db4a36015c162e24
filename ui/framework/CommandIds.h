#pragma once
// The ids of the program's commands (menu items and accelerators).

namespace qb::ui::cmd {

enum : int {
    FileNew = 57600,
    FileOpen = 57601,
    FileSave = 57603,
    FileSaveAs = 57604,
    FilePrintSetup = 57606,
    FilePrint = 57607,
    FilePrintPreview = 57609,
    FileMru1 = 57616,  // the recent files are FileMru1 .. FileMru1 + 3
    AppExit = 57665,
    EditUndo = 57643,
    EditCut = 57635,
    EditCopy = 57634,
    EditPaste = 57637,
    ViewSetOutputs = 32778,
    ViewMonteCarloResults = 32776,
    ViewSimulationResults = 32777,
    ViewToolbar = 59392,
    ViewStatusBar = 59393,
    BuildAddReach = 32772,
    BuildDelete = 32773,
    ResultsSetResults = 32779,
    RunModel = 32771,
    RunTest = 32775,
    AppAbout = 57664,
    NextPane = 57680,
    PrevPane = 57681,
};

}  // namespace qb::ui::cmd
