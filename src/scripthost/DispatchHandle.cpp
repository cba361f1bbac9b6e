/*
 * Takes one reference on construction and drops it on destruction; the object must not be null.
 */
#include "scripthost/DispatchHandle.h"

namespace kartolo {

TDispatchHandle::TDispatchHandle(IDispatch* object) : m_object(object) { m_object->AddRef(); }

TDispatchHandle::~TDispatchHandle() { m_object->Release(); }

}  // namespace kartolo
