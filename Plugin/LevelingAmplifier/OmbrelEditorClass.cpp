// The module's editor form class: the one unit that knows both the module and
// its editor, so that the module's own units never include the editor's header
// while the editor reaches the module through it.
#include "OmbrelDM.h"
#include "OmbrelGUI.h"

TEditorFormClass TOmbrelDataModule::EditorClass() {
  return {
      [](TCustomVSTModule& Owner) -> TVSTEditorForm* { return new TFmOmbrel(static_cast<TOmbrelDataModule&>(Owner)); },
      TFmOmbrel::kClientWidth, TFmOmbrel::kClientHeight};
}
