/*
 * Defines the root record where base-class chains end.
 */
#include "cobject.h"

// With no creator function, CreateObject() answers null.
const CRuntimeClass CObject::classCObject = {"CObject", nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &classCObject;
}
