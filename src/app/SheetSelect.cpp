#include "SheetSelect.h"

#include "app/Connection.h"
#include "app/MainForm.h"
#include "app/PageBand.h"
#include "elements/Element.h"
#include "elements/RunSheet.h"
#include "elements/Sheet.h"
#include "properties/PropertyEditor.h"

namespace melvort {

// Sets all four views each time, so exactly one is left switched on whatever was shown before.
void TSheetSelect::ShowOnly(View view) {
    form_.RunSheet->setVisible(view == View::Run);
    form_.ConsoleView->setVisible(view == View::Console);
    form_.TerminalView->setVisible(view == View::Terminal);
    form_.InterfaceView->setVisible(view == View::Interface);
}

void TSheetSelect::OnChange(int index) {
    form_.Band->setCurrentIndex(index);
    switch (index) {
        case TPageBand::kRun:
            form_.PropertyPanel().HidePanel();
            Call(HideChannelList);
            ShowOnly(View::Run);
            LeaveEditMode();
            SetInRunElementsVisible(false);
            form_.CompilePass().CompileAll();
            ShowCompileStateAll();
            Call(RefreshPortBoxes);
            break;
        case TPageBand::kEdit:
            form_.Connection().Disconnect();
            HideCompileStateAll();
            ShowOnly(View::Run);
            SetInRunElementsVisible(true);
            EnterEditMode();
            Call(RefreshPortBoxes);
            break;
        case TPageBand::kConsole:
            form_.PropertyPanel().HidePanel();
            Call(HideChannelList);
            ShowOnly(View::Console);
            Call(ScrollConsoleToEnd);
            form_.CompilePass().CompileAll();
            Call(RefreshPortBoxes);
            break;
        case TPageBand::kTerminal:
            form_.PropertyPanel().HidePanel();
            Call(HideChannelList);
            ShowOnly(View::Terminal);
            form_.CompilePass().CompileAll();
            Call(RefreshPortBoxes);
            break;
        case TPageBand::kInterface:
            form_.PropertyPanel().HidePanel();
            Call(HideChannelList);
            ShowOnly(View::Interface);
            Call(PrepareInterfacePage);
            break;
        default:
            break;
    }
}

}  // namespace melvort
