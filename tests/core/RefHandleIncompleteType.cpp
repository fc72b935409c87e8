// Compiled only by the refhandle_* tests in this folder's CMakeLists.txt:
// destroying a handle to a type that is only declared must not compile, and
// the same code with the type defined must.
#include "engine/core/KorvellinCommon/RefHandle.h"

class TOnlyDeclared;

#ifdef KORV_DEFINE_TYPE
class TOnlyDeclared {
public:
    ~TOnlyDeclared() = default;
};
#endif

void Drop(RefHandle<TOnlyDeclared>& handle) {
    handle.Reset();
}

void Replace(RefHandle<TOnlyDeclared>& handle, TOnlyDeclared* object) {
    handle.ResetTo(object);
}
