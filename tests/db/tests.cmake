lorvan_test(db_schema ${CMAKE_CURRENT_LIST_DIR}/SchemaTest.cpp DB)
