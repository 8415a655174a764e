lorvan_test(platform_data_access ${CMAKE_CURRENT_LIST_DIR}/DataAccessTest.cpp DB)
