// The module's editor form class where the module is built without its
// editor (OmbrelEditorClass.cpp is the one with it): none, so an editor-open
// request fails and nothing of the GUI kit or the window services is linked.
#include "OmbrelDM.h"

TEditorFormClass TOmbrelDataModule::EditorClass() { return {}; }
